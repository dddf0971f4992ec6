// The spinner. It blocks the screen at once, but is seen only if the wait lasts.
#pragma once

#include <string>

#include "engine/prelude.h"

class LoadingPnl : public Component {
 public:
  /// It closes by itself ten seconds after the last opening, unless a hold lasts longer.
  static void OpenLoadingPnl(const std::string& describe, float delayShowTime);
  /// Unless a hold keeps it.
  static void CloseLoading();
  /// For a wait that has a bound of its own, such as a request's time-out: the spinner stays until every
  /// hold is released, or the last of them is over.
  static int Hold(float delayShowTime, double longestSeconds);
  static void Release(int hold);

 private:
  static void Show(const std::string& describe, float delayShowTime);
  static void Shut();
  Routine DelayShow(float seconds);
  Routine DelayClose();

  Ref<SceneObject> main_;
  Ref<Text> describeTxt_;

  TEMPLATE_FIELDS(LoadingPnl, Component, main_, describeTxt_)
};
