// The script runtime's functions that the engine calls. Only a hot fix runs scripts, so its library, which
// the loader would otherwise map and relocate before `main`, is loaded when the first script starts.

#include "engine/script/runtime_library.h"

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>

// The library object is built on the first call, and later calls return the same one, since a
// function-local static is initialised once. The constructor is given only the file's name.
// `StartRuntime` in `script_domain.cpp` then calls `Load` and tests its result before it uses the
// first `mono_` function. That order must stay, because the functions below all reach Mono through
// this object.
engine::Library& engine::ScriptRuntimeLibrary() {
  // Held to the end of the process: what is torn down at its exit may still call into it.
  static Library& library = *new Library("libmonosgen-2.0.so.1");
  return library;
}

namespace {

// Gives the forwards below one short expression for the library; they stand outside `namespace
// engine` and would otherwise have to spell the name out. As a function rather than a global
// reference, it does not itself create the library until it is called.
engine::Library& Runtime() { return engine::ScriptRuntimeLibrary(); }

}  // namespace

extern "C" {

// Each entry gives the library, the return type, the name, the parameters and the arguments to
// pass on. The two lists stand in parentheses so that their commas do not split them into more
// macro arguments; a function without parameters passes `()` twice. Mono's headers, included
// above, declare the same names, so a signature that strays from theirs does not compile. A Mono
// function that the engine newly calls needs an entry too, even if only a macro of Mono's headers
// calls it: `mono_array_addr` uses `mono_array_addr_with_size`, and `mono_array_setref` uses
// `mono_gc_wbarrier_set_arrayref`.
PELMORA_FORWARD(Runtime(), void, mono_set_dirs, (const char* assemblyDir, const char* configDir),
                (assemblyDir, configDir))
PELMORA_FORWARD(Runtime(), void, mono_config_parse, (const char* filename), (filename))
PELMORA_FORWARD(Runtime(), void, mono_debug_init, (MonoDebugFormat format), (format))
PELMORA_FORWARD(Runtime(), MonoDomain*, mono_jit_init_version,
                (const char* rootDomainName, const char* runtimeVersion), (rootDomainName, runtimeVersion))
PELMORA_FORWARD(Runtime(), void, mono_add_internal_call, (const char* name, const void* method),
                (name, method))
PELMORA_FORWARD(Runtime(), MonoDomain*, mono_domain_get, (), ())
PELMORA_FORWARD(Runtime(), mono_bool, mono_domain_set, (MonoDomain * domain, mono_bool force),
                (domain, force))
PELMORA_FORWARD(Runtime(), MonoDomain*, mono_domain_create_appdomain,
                (char* friendlyName, char* configurationFile), (friendlyName, configurationFile))
PELMORA_FORWARD(Runtime(), MonoAssembly*, mono_domain_assembly_open, (MonoDomain * domain, const char* name),
                (domain, name))
PELMORA_FORWARD(Runtime(), MonoImage*, mono_assembly_get_image, (MonoAssembly * assembly), (assembly))
PELMORA_FORWARD(Runtime(), MonoClass*, mono_class_from_name,
                (MonoImage * image, const char* nameSpace, const char* name), (image, nameSpace, name))
PELMORA_FORWARD(Runtime(), MonoMethod*, mono_class_get_method_from_name,
                (MonoClass * klass, const char* name, int paramCount), (klass, name, paramCount))
PELMORA_FORWARD(Runtime(), MonoObject*, mono_runtime_invoke,
                (MonoMethod * method, void* obj, void** params, MonoObject** exc), (method, obj, params, exc))
PELMORA_FORWARD(Runtime(), mono_bool, mono_runtime_set_pending_exception,
                (MonoException * exc, mono_bool overwrite), (exc, overwrite))
PELMORA_FORWARD(Runtime(), MonoException*, mono_get_exception_invalid_operation, (const char* msg), (msg))
PELMORA_FORWARD(Runtime(), MonoException*, mono_get_exception_null_reference, (), ())
PELMORA_FORWARD(Runtime(), uint32_t, mono_gchandle_new, (MonoObject * obj, mono_bool pinned), (obj, pinned))
PELMORA_FORWARD(Runtime(), MonoObject*, mono_gchandle_get_target, (uint32_t gchandle), (gchandle))
PELMORA_FORWARD(Runtime(), void, mono_gchandle_free, (uint32_t gchandle), (gchandle))
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_object_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_boolean_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_byte_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_int32_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_int64_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_double_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_get_string_class, (), ())
PELMORA_FORWARD(Runtime(), MonoClass*, mono_object_get_class, (MonoObject * obj), (obj))
PELMORA_FORWARD(Runtime(), void*, mono_object_unbox, (MonoObject * obj), (obj))
PELMORA_FORWARD(Runtime(), MonoString*, mono_object_to_string, (MonoObject * obj, MonoObject** exc),
                (obj, exc))
PELMORA_FORWARD(Runtime(), MonoObject*, mono_value_box, (MonoDomain * domain, MonoClass* klass, void* val),
                (domain, klass, val))
PELMORA_FORWARD(Runtime(), MonoString*, mono_string_new_len,
                (MonoDomain * domain, const char* text, unsigned int length), (domain, text, length))
PELMORA_FORWARD(Runtime(), char*, mono_string_to_utf8, (MonoString * stringObj), (stringObj))
PELMORA_FORWARD(Runtime(), void, mono_free, (void* pointer), (pointer))
PELMORA_FORWARD(Runtime(), MonoClass*, mono_array_class_get, (MonoClass * elementClass, uint32_t rank),
                (elementClass, rank))
PELMORA_FORWARD(Runtime(), MonoArray*, mono_array_new, (MonoDomain * domain, MonoClass* eclass, uintptr_t n),
                (domain, eclass, n))
PELMORA_FORWARD(Runtime(), uintptr_t, mono_array_length, (MonoArray * array), (array))
PELMORA_FORWARD(Runtime(), char*, mono_array_addr_with_size, (MonoArray * array, int size, uintptr_t idx),
                (array, size, idx))
PELMORA_FORWARD(Runtime(), void, mono_gc_wbarrier_set_arrayref,
                (MonoArray * arr, void* slotPtr, MonoObject* value), (arr, slotPtr, value))

}  // extern "C"
