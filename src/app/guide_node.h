// The three pages that welcome a new player, between the agreement and the first login.
#pragma once

#include <string>

#include "framework/node.h"
#include "ui/widgets/panel_scroll_rect_center.h"

class GuideNode : public Node {
 public:
  /// `version` is the resource version to record once the player enters.
  static void OpenGuideNode(const std::string& version);

  void Init() override;

 private:
  void OnPageChanged(const Ref<SceneObject>& page);
  void TurnPage();
  void Enter();

  Ref<PanelScrollRectCenter> panelView_;
  Ref<SceneObject> btnEnter_, btnNext_, loading_, tips_, panl1_, panl2_, panl3_;
  std::string version_;

  TEMPLATE_FIELDS(GuideNode, Node, panelView_, btnEnter_, btnNext_, loading_, tips_, panl1_, panl2_, panl3_)
};
