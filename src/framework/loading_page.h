// The curtain that slides over the screen while one page replaces another.
#pragma once

#include <string>

#include "framework/hot_fix_base.h"
#include "ui/widgets/common_animation_new.h"

class LoadingPage : public HotFixBaseInheritMono {
 public:
  static void OpenLoadingPage();
  /// With `isEnter` the pause comes before the new page opens, and otherwise after.
  static void LoadNewPage(const std::string& pagePath, bool isEnter);

 protected:
  void OnDestroy() override { Divert("OnDestroy"); }

 private:
  Routine DelayShowNext(std::string pagePath, bool isEnter);

  Ref<CommonAnimationNew> ca_;

  TEMPLATE_FIELDS(LoadingPage, HotFixBaseInheritMono, ca_)
};
