// One level on an area's page. It keeps no state: all that it shows comes from the level's record.
#pragma once

#include <vector>

#include "account/records/level_data.h"
#include "ui/widgets/common_animation_new.h"
#include "util/timer.h"

class LevelItem : public Component {
 public:
  void Init();
  void RefreshView();

  LevelDataPtr data;

 private:
  void RefreshNormal();
  void RefreshSpecial();
  void RefreshTeach();
  void OnNewDay();

  void OnClick();
  void OfferGoldUnlock();
  void GoldUnLock();

  Ref<SceneObject> btn_Enter_, normal_, special_, teach_, locked_, goldLock_, vipImg_;
  Ref<Text> lockLevelIdText_, unlockGoldText_;
  Ref<CommonAnimationNew> lockAnim_;

  Ref<SceneObject> border_, star_;
  Ref<Text> normalLevelIdText_;
  Ref<Image> normalIcon_;
  std::vector<Ref<Image>> stars_;
  Color starLightColor_, starDarkColor_;
  /// In place of a picture that has yet to be solved.
  SpritePtr normalSprite_;

  Ref<Text> specialLevelIdText_;
  Ref<Image> specialIcon_;
  /// The medal under the black trophy of a passed special level, and its tick.
  Ref<SceneObject> specialDone_;
  Ref<SceneObject> timerIcon_;
  Ref<Timer> timer_;

  Ref<SceneObject> teach1_, teach2_, teach3_, teach4_, teachDone_;
  Ref<Text> teachLevelIdText_;

  TEMPLATE_FIELDS(LevelItem, Component, btn_Enter_, normal_, special_, teach_, locked_, goldLock_, vipImg_,
                  lockLevelIdText_, unlockGoldText_, lockAnim_, border_, star_, normalLevelIdText_,
                  normalIcon_, stars_, starLightColor_, starDarkColor_, normalSprite_, specialLevelIdText_,
                  specialIcon_, specialDone_, timerIcon_, timer_, teach1_, teach2_, teach3_, teach4_,
                  teachDone_, teachLevelIdText_)
};
