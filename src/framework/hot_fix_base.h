// Lets a hot fix replace an operation. A divertible operation begins with
//
//   if (Divert("Share", url)) return;
//
// and the replacement is the method of that name in the class "VurnHotFix." + class name + "HotFix".
#pragma once

#include <map>
#include <string>

#include "engine/prelude.h"
#include "engine/script/script_value.h"

namespace engine {
class ScriptDomain;
}

using HotFixArguments = engine::ScriptValue::List;

/// The domain of the loaded hot fix; null while there is none.
std::shared_ptr<engine::ScriptDomain>& HotFixDomain();

/// Calls into the hot fix. What it throws is logged, and the result is then null.
engine::ScriptValue CallHotFix(engine::ScriptDomain& domain, const std::string& operation,
                               const HotFixArguments& arguments);

/// The base of a plain class with divertible operations.
class HotFixBase {
 public:
  /// Virtual, so that the hot fix is found for the whole object's class.
  virtual ~HotFixBase() = default;

  /// False within the replacement itself, which can so fall back on the native operation.
  bool CheckHotFixMethod(const std::string& methodName, size_t parameterCount);
  /// Runs only a method that `CheckHotFixMethod` has found.
  engine::ScriptValue InvokeHotFix(const std::string& methodName, const HotFixArguments& arguments);
  static bool CheckHotFixStaticMethod(const std::string& className, const std::string& methodName);
  /// False when the hot fix has no such class.
  static engine::ScriptValue InvokeStaticHotFix(const std::string& className, const std::string& methodName,
                                                const HotFixArguments& arguments);

 protected:
  /// Runs the replacement, if there is one, and says whether there was.
  template <class... Args>
  bool Divert(const std::string& methodName, const Args&... args) {
    if (!CheckHotFixMethod(methodName, sizeof...(args))) return false;
    InvokeHotFix(methodName, HotFixArguments{engine::ScriptValue(args)...});
    return true;
  }

  template <class... Args>
  static bool DivertStatic(const std::string& className, const std::string& methodName, const Args&... args) {
    if (!CheckHotFixStaticMethod(className, methodName)) return false;
    InvokeStaticHotFix(className, methodName, HotFixArguments{engine::ScriptValue(args)...});
    return true;
  }

 private:
  void InitHotFix();

  /// Once bound, it stays, even when a newer hot fix is loaded.
  engine::ScriptObjectPtr instanceHotFix_;
  /// By name + "_" + parameter count: whether there is a replacement that is not running now.
  std::map<std::string, bool> iMethods_;
};

/// The same for a component.
class HotFixBaseInheritMono : public Component, public HotFixBase {
  TEMPLATE_FIELDS(HotFixBaseInheritMono, Component)
};
