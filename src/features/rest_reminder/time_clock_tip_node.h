// The picker of how long to play before the rest reminder speaks.
#pragma once

#include "framework/node.h"
#include "ui/widgets/scroll_rect_child_center.h"

class TimeClockTipNode : public Node {
 public:
  /// Runs when the picker sets a time, and when it closes. The last screen to set it wins.
  static Action& resetAction() { return Shared<State>().resetAction; }

  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;

 private:
  struct State {
    Action resetAction;
  };

  void SelectTime(const Ref<SceneObject>& child, float distance);
  void SetTime();

  Ref<ScrollRectChildCenter> rectCenter_;
  /// Each child is a choice, and is named after its id.
  Ref<SceneObject> content_;
  Ref<SceneObject> btnSetting_, btnCancle_, mask_;

  TEMPLATE_FIELDS(TimeClockTipNode, Node, rectCenter_, content_, btnSetting_, btnCancle_, mask_)
};
