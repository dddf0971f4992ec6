// The popup before a normal or special level: what it asks, what it pays, and the start button.
#pragma once

#include "account/records/level_data.h"
#include "ui/widgets/toogle_button.h"
#include "world/sliding_panel.h"

// Declared ahead here, since the node's own header includes this one.
class LevelNode;

class LevelStartTip : public SlidingPanel {
 public:
  // Binds the handlers and reads data anew on each call, so one popup serves one level after
  // another.
  void Open();
  void Close() { Leave(); }

  // Set before `Open`.
  LevelDataPtr data;
  // JumpHandbook goes through this node to reach the handbook.
  Ref<LevelNode> levelNode;

 protected:
  void OnDisable() override;

 private:
  void RefreshView();
  void RefreshViewCommon();
  void RefreshViewNormal();
  void RefreshViewSpecial();
  // Serves both the first fill of the view and later changes of the number of bulbs.
  void RefreshAutoTag(int count);

  void Begin();
  void CloseAfterEnterGame();
  void OnClickAutoTagToogle();
  // Static, because it only passes the setting on and needs no popup.
  static void OnAutoTagToogleChange(bool on);
  void GetAdRewarded();
  void JumpHandbook();

  Ref<Image> titleIcon_;
  Ref<Text> titleText_, levelDesText_, targetDesText_, roundDesText_, rewardedDesText_, explainDesText_,
      autoTagDesText_;
  // level_ and round_ take turns: the first shows for normal levels, the second for special ones.
  Ref<SceneObject> level_, round_, btnEnter_, enterAdImg_, btnAd_, btnHandbook_, foot_, btnClose_, maskLayer_;
  Ref<ToogleButton> autoTagToogle_;
  SpritePtr moxige_, aiji_, xila_, yindu_, special_;

  TEMPLATE_FIELDS(LevelStartTip, SlidingPanel, titleIcon_, titleText_, levelDesText_, targetDesText_,
                  roundDesText_, rewardedDesText_, explainDesText_, autoTagDesText_, level_, round_,
                  btnEnter_, enterAdImg_, btnAd_, btnHandbook_, foot_, btnClose_, maskLayer_, autoTagToogle_,
                  moxige_, aiji_, xila_, yindu_, special_)
};
