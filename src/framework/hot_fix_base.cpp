/*
 * Hands native operations over to replacements in a script domain. Each object binds to its script
 * counterpart at the first check, then remembers for each method and parameter count whether a
 * replacement exists. That flag is lowered while the replacement runs, so a nested call reaches
 * the native code. Static operations have no object to remember for them: they ask the domain at
 * each check and list what is running in a shared set.
 */
#include "framework/hot_fix_base.h"

#include "engine/script/script_domain.h"
#include "framework/class_name.h"

using engine::ScriptDomain, engine::ScriptValue;

namespace {

struct HotFixState {
  std::shared_ptr<ScriptDomain> domain;
  std::set<std::pair<std::string, std::string>> runningStatics;
};

std::string HotFixTypeName(const std::string& className) { return "VurnHotFix." + className + "HotFix"; }
// "Share" with one argument gives "Share_1", so overloads with equally many parameters share one
// entry.
std::string KeyOf(const std::string& methodName, size_t parameterCount) {
  return fmt::format("{}_{}", methodName, parameterCount);
}

}  // namespace

std::shared_ptr<ScriptDomain>& HotFixDomain() { return Shared<HotFixState>().domain; }

ScriptValue CallHotFix(ScriptDomain& domain, const std::string& operation, const HotFixArguments& arguments) {
  ScriptValue result;
  engine::Guarded("the hot fix", [&] { result = domain.Call(operation, arguments); });
  return result;
}

void HotFixBase::InitHotFix() {
  // While nothing is bound each check tries again, so an object made before the hot fix was loaded
  // still finds it.
  if (instanceHotFix_ || !HotFixDomain()) return;
  const Ref<Tracked> self = dynamic_cast<Tracked*>(this);
  const ScriptValue made =
      CallHotFix(*HotFixDomain(), "CreateReplacement", {HotFixTypeName(ClassName(typeid(*this))), self});
  if (const auto* instance = std::get_if<engine::ScriptObjectPtr>(&made.value)) instanceHotFix_ = *instance;
}

bool HotFixBase::CheckHotFixMethod(const std::string& methodName, size_t parameterCount) {
  InitHotFix();
  if (!instanceHotFix_) return false;
  // A missing method is remembered as false too, so the script is asked only once for each key.
  const auto [entry, isNew] = iMethods_.try_emplace(KeyOf(methodName, parameterCount));
  if (isNew) {
    entry->second =
        CallHotFix(instanceHotFix_->domain(), "HasMethod", {instanceHotFix_, methodName, parameterCount})
            .isTrue();
  }
  return entry->second;
}

ScriptValue HotFixBase::InvokeHotFix(const std::string& methodName, const HotFixArguments& arguments) {
  const auto entry = iMethods_.find(KeyOf(methodName, arguments.size()));
  // Lowers the flag and tests its old value in one step: false means that there is no replacement
  // or that it is already running. Nested checks may add entries, but that leaves a std::map
  // iterator valid.
  if (entry == iMethods_.end() || !std::exchange(entry->second, false)) return {};
  ScriptValue result =
      CallHotFix(instanceHotFix_->domain(), "Invoke", {instanceHotFix_, methodName, arguments});
  // Reached even when the replacement throws, since `CallHotFix` catches that.
  entry->second = true;
  return result;
}

bool HotFixBase::CheckHotFixStaticMethod(const std::string& className, const std::string& methodName) {
  // The running set has no parameter count, so while one static replacement runs, every overload
  // of that name stays native.
  return HotFixDomain() && !Shared<HotFixState>().runningStatics.contains({className, methodName}) &&
         CallHotFix(*HotFixDomain(), "HasStaticMethod", {HotFixTypeName(className), methodName}).isTrue();
}

ScriptValue HotFixBase::InvokeStaticHotFix(const std::string& className, const std::string& methodName,
                                           const HotFixArguments& arguments) {
  if (!HotFixDomain()) return false;
  auto& running = Shared<HotFixState>().runningStatics;
  running.emplace(className, methodName);
  ScriptValue result =
      CallHotFix(*HotFixDomain(), "InvokeStatic", {HotFixTypeName(className), methodName, arguments});
  running.erase({className, methodName});
  return result;
}
