// Lets a hot fix replace an operation. A divertible operation begins with
//
//   if (Divert("Share", url)) return;
//
// and the replacement is the method of that name in the class "VurnHotFix." + class name + "HotFix".
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/prelude.h"

using HotFixArguments = std::vector<std::any>;

class HotFixBaseInheritMono : public Component {
 public:
  bool CheckHotFixMethod(const std::string& methodName, size_t parameterCount);
  std::any InvokeHotFix(const std::string& methodName, const HotFixArguments& arguments);
  static bool CheckHotFixStaticMethod(const std::string& className, const std::string& methodName);
  static std::any InvokeStaticHotFix(const std::string& className, const std::string& methodName,
                                     const HotFixArguments& arguments);

 protected:
  /// Runs the replacement, if there is one, and says whether there was.
  template <class... Args>
  bool Divert(const std::string& methodName, const Args&... args) {
    if (!CheckHotFixMethod(methodName, sizeof...(args))) return false;
    InvokeHotFix(methodName, {std::any(args)...});
    return true;
  }

  template <class... Args>
  static bool DivertStatic(const std::string& className, const std::string& methodName, const Args&... args) {
    if (!CheckHotFixStaticMethod(className, methodName)) return false;
    InvokeStaticHotFix(className, methodName, {std::any(args)...});
    return true;
  }

  TEMPLATE_FIELDS(HotFixBaseInheritMono, Component)
};
