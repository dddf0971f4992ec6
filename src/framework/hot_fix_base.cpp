#include "framework/hot_fix_base.h"

// No assembly is ever loaded yet, so nothing has a replacement.

bool HotFixBaseInheritMono::CheckHotFixMethod(const std::string&, size_t) { return false; }
std::any HotFixBaseInheritMono::InvokeHotFix(const std::string&, const HotFixArguments&) { return {}; }
bool HotFixBaseInheritMono::CheckHotFixStaticMethod(const std::string&, const std::string&) { return false; }
std::any HotFixBaseInheritMono::InvokeStaticHotFix(const std::string&, const std::string&,
                                                   const HotFixArguments&) {
  return false;
}
