/*
 * Hosts Mono and carries values between native and managed code. The first `ScriptDomain` starts
 * the runtime; each one then makes its own app domain, finds the proxy's `Receive` in it and
 * registers itself under that domain. `Call` turns its arguments into managed objects, invokes
 * `Receive` and turns the result back. `SendNative` serves the other direction and finds its
 * `Runtime` by the domain that is current, so the right one must be entered first. A
 * `ScriptDomain` has to be held by a `shared_ptr`, as `Call` and incoming managed objects both ask
 * for one.
 */
#include "engine/script/script_domain.h"

#include <csignal>
#include <map>

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>

#include "engine/log.h"
#include "engine/script/runtime_library.h"

namespace engine {
namespace {

bool runtimeStarted = false;

// The function pointer comes as an argument because `Runtime` is private to `ScriptDomain`. A
// throw leaves `runtimeStarted` false, so the next domain tries again from the top.
void StartRuntime(const void* sendNative) {
  if (runtimeStarted) return;
  // Without its class library the runtime would end the process.
  if (!std::filesystem::exists(MONO_LIBRARIES "/mono/4.5/mscorlib.dll"))
    throw ScriptError("Mono is not installed");
  if (!ScriptRuntimeLibrary().Load()) throw ScriptError("Mono's runtime cannot be loaded");
  mono_set_dirs(MONO_LIBRARIES, "/etc");
  setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
  // Null checks in the generated code take the place of Mono's own SIGSEGV handler, which is gone
  // once the earlier handlers are put back. Mono reads these variables as it starts, so they are
  // set before that.
  setenv("MONO_DEBUG", "explicit-null-checks", 1);
  setenv("MONO_DISABLE_SHARED_AREA", "1", 1);

  // Its crash handlers would turn a crash on one of our threads into a clean exit.
  std::map<int, struct sigaction> handlers;
  for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGQUIT})
    sigaction(signal, nullptr, &handlers[signal]);
  mono_config_parse(nullptr);
  mono_debug_init(MONO_DEBUG_FORMAT_MONO);
  mono_jit_init_version("pelmora", "v4.0.30319");
  for (const auto& [signal, handler] : handlers) sigaction(signal, &handler, nullptr);

  mono_add_internal_call("Pelmora.Runtime::SendNative", sendNative);
  runtimeStarted = true;
}

/// Keeps a managed object where it is while only native memory points at it.
class Pinned {
 public:
  explicit Pinned(void* object)
      : handle_(mono_gchandle_new(static_cast<MonoObject*>(object), /*pinned=*/true)) {}
  ~Pinned() { mono_gchandle_free(handle_); }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

  template <class T = MonoObject>
  T* get() const {
    return reinterpret_cast<T*>(mono_gchandle_get_target(handle_));
  }

 private:
  uint32_t handle_;
};

std::string TextOf(MonoString* text) {
  const std::unique_ptr<char, decltype(&mono_free)> utf8(text ? mono_string_to_utf8(text) : nullptr,
                                                         mono_free);
  return utf8 ? utf8.get() : "";
}

template <class T>
T Unboxed(MonoObject* object) {
  return *static_cast<T*>(mono_object_unbox(object));
}

}  // namespace

/// A native object crosses as a long, and a managed one as an int: its number in the proxy's table.
struct ScriptDomain::Runtime {
  static std::map<MonoDomain*, Runtime*>& All() {
    static std::map<MonoDomain*, Runtime*> all;
    return all;
  }

  // A C++ exception cannot pass through the managed frames above, so it is left with Mono as a
  // pending one, raised once this returns. That includes `at` failing for a domain that is not
  // registered.
  static MonoObject* SendNative(MonoString* operation, MonoArray* arguments) {
    try {
      Runtime& self = *All().at(mono_domain_get());
      const ScriptValue list = self.FromManaged(reinterpret_cast<MonoObject*>(arguments));
      return self.ToManaged(self.server(TextOf(operation), list.As<ScriptValue::List>()));
    } catch (const DeadReference&) {
      mono_runtime_set_pending_exception(mono_get_exception_null_reference(), true);
    } catch (const std::exception& error) {
      mono_runtime_set_pending_exception(mono_get_exception_invalid_operation(error.what()), true);
    }
    return nullptr;
  }

  // A live object keeps its number. Numbers count up from 1 and are not reused: after 4, the next
  // new object gets 5 even if 2 is gone, so a script's old number cannot come to mean another
  // object.
  int64_t NumberOf(const Ref<Tracked>& object) {
    std::erase_if(natives, [](const auto& entry) { return !entry.second; });
    const auto known =
        std::ranges::find_if(natives, [&](const auto& entry) { return entry.second == object; });
    return known != natives.end() ? known->first : natives.emplace(++lastNative, object).first->first;
  }

  // Mono copies as many bytes as `type` has from the address of `value`, so the C++ type must have
  // the same width, as `int64_t` has for a long.
  MonoObject* Box(MonoClass* type, auto value) const { return mono_value_box(domain, type, &value); }
  MonoObject* Managed(std::monostate) const { return nullptr; }
  MonoObject* Managed(bool value) const { return Box(mono_get_boolean_class(), MonoBoolean{value}); }
  MonoObject* Managed(double value) const { return Box(mono_get_double_class(), value); }
  MonoObject* Managed(const Ref<Tracked>& object) {
    return object ? Box(mono_get_int64_class(), NumberOf(object)) : nullptr;
  }
  MonoObject* Managed(const ScriptObjectPtr& object) const {
    // An id counts only in its own domain's table, so an object of another domain crosses as null
    // rather than as a wrong one.
    return object && &object->domain() == &owner ? Box(mono_get_int32_class(), object->id()) : nullptr;
  }
  MonoObject* Managed(const std::string& text) const {
    return reinterpret_cast<MonoObject*>(mono_string_new_len(domain, text.data(), text.size()));
  }
  MonoObject* Managed(const ScriptBytes& blob) const {
    MonoArray* array = mono_array_new(domain, mono_get_byte_class(), blob.bytes.size());
    std::ranges::copy(blob.bytes, mono_array_addr(array, char, 0));
    return reinterpret_cast<MonoObject*>(array);
  }
  MonoObject* Managed(const ScriptValue::List& list) {
    // Pinned, since making an item may allocate and so start a collection. The pin ends with the
    // return, so the caller has to pin or store the result at once.
    const Pinned array(mono_array_new(domain, mono_get_object_class(), list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
      MonoObject* item = ToManaged(list[i]);
      mono_array_setref(array.get<MonoArray>(), i, item);
    }
    return array.get();
  }
  MonoObject* ToManaged(const ScriptValue& value) {
    return std::visit([this](const auto& held) { return Managed(held); }, value.value);
  }

  ScriptValue FromManaged(MonoObject* object) {
    if (!object) return {};
    MonoClass* type = mono_object_get_class(object);
    if (type == mono_get_boolean_class()) return Unboxed<MonoBoolean>(object) != 0;
    if (type == mono_get_double_class()) return Unboxed<double>(object);
    if (type == mono_get_int64_class()) return natives[Unboxed<int64_t>(object)];
    if (type == mono_get_int32_class())
      return std::make_shared<ScriptObject>(owner.shared_from_this(), Unboxed<int>(object));
    if (type == mono_get_string_class()) return TextOf(reinterpret_cast<MonoString*>(object));

    const Pinned pinned(object);
    auto* array = pinned.get<MonoArray>();
    if (type == mono_array_class_get(mono_get_byte_class(), 1)) {
      return ScriptBytes{{mono_array_addr(array, char, 0), mono_array_length(array)}};
    }
    // A type that no branch names arrives as an empty value, such as a float, or a `string[]`,
    // whose class differs from that of `object[]`.
    if (type != mono_array_class_get(mono_get_object_class(), 1)) return {};
    ScriptValue::List list;
    for (size_t i = 0; i < mono_array_length(array); ++i)
      list.push_back(FromManaged(mono_array_get(array, MonoObject*, i)));
    return list;
  }

  ScriptDomain& owner;
  Server server;
  MonoDomain* domain = nullptr;
  MonoMethod* receive = nullptr;
  std::unordered_map<int64_t, Ref<Tracked>> natives;
  int64_t lastNative = 0;
};

namespace {

/// An object of an earlier domain may be called from within the newest.
class InDomain {
 public:
  explicit InDomain(MonoDomain* domain) { mono_domain_set(domain, /*force=*/true); }
  ~InDomain() { mono_domain_set(before_, /*force=*/true); }
  InDomain(const InDomain&) = delete;
  InDomain& operator=(const InDomain&) = delete;

 private:
  // Read before the constructor's body switches domains, as members are initialised first.
  MonoDomain* before_ = mono_domain_get();
};

}  // namespace

bool ScriptDomain::IsRuntimeStarted() { return runtimeStarted; }

ScriptDomain::ScriptDomain(const std::filesystem::path& proxyAssembly, Server server)
    : runtime_(std::make_unique<Runtime>(*this, std::move(server))) {
  StartRuntime(reinterpret_cast<const void*>(&Runtime::SendNative));
  std::string name = "scripts";
  runtime_->domain = mono_domain_create_appdomain(name.data(), nullptr);
  const InDomain inside(runtime_->domain);
  MonoAssembly* proxy = mono_domain_assembly_open(runtime_->domain, proxyAssembly.c_str());
  MonoClass* type =
      proxy ? mono_class_from_name(mono_assembly_get_image(proxy), "Pelmora", "Runtime") : nullptr;
  runtime_->receive = type ? mono_class_get_method_from_name(type, "Receive", 2) : nullptr;
  // A missing assembly, class or method ends here as null. The domain is registered only after
  // this, so a failed constructor leaves no entry behind.
  if (!runtime_->receive) throw ScriptError(proxyAssembly.string() + " is not the proxy assembly");
  Runtime::All()[runtime_->domain] = runtime_.get();
}

// The managed domain itself stays: unloading one can hang on a thread that a script left running.
ScriptDomain::~ScriptDomain() { Runtime::All().erase(runtime_->domain); }

ScriptValue ScriptDomain::Call(const std::string& operation, const ScriptValue::List& arguments) {
  const auto self = shared_from_this();  // The script may let go of the last object that holds this domain.
  const InDomain inside(runtime_->domain);
  // The name is pinned before the list is built, which allocates.
  const Pinned name(runtime_->Managed(operation)), list(runtime_->Managed(arguments));
  void* parameters[] = {name.get(), list.get()};
  MonoObject* thrown = nullptr;
  MonoObject* result = mono_runtime_invoke(runtime_->receive, nullptr, parameters, &thrown);
  if (!thrown) return runtime_->FromManaged(result);
  const Pinned exception(thrown);
  // `thrown` also takes an exception that the object's `ToString` throws; the text is then empty,
  // and `exception` still holds the first one.
  throw ScriptError(TextOf(mono_object_to_string(exception.get(), &thrown)));
}

ScriptObject::~ScriptObject() {
  // The release runs while `domain_` is still held. `Call` can throw, which must not leave a
  // destructor, hence `Guarded`.
  Guarded("a script", [this] { domain_->Call("Release", {id_}); });
}

}  // namespace engine
