// The spinner. It blocks the screen at once, but is seen only if the wait lasts.
#pragma once

#include <string>

#include "engine/prelude.h"

class LoadingPnl : public Component {
 public:
  /// It closes by itself ten seconds after the last opening.
  static void OpenLoadingPnl(const std::string& describe, float delayShowTime);
  static void CloseLoading();

 private:
  Routine DelayShow(float seconds);
  Routine DelayClose();

  Ref<SceneObject> main_;
  Ref<Text> describeTxt_;

  TEMPLATE_FIELDS(LoadingPnl, Component, main_, describeTxt_)
};
