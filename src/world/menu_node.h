// The side menu: who the player is, and the way to every feature.
#pragma once

#include "framework/node.h"
#include "ui/widgets/common_animation_new.h"

struct SimpleUserInfoModel;

class MenuNode : public Node {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;

  /// Slides the menu away, and then runs `closeSuccAction`. Only the first call counts.
  void CloseAction(Action closeSuccAction);

 private:
  void BindEntries();
  void OpenProfile();
  void RefreshIcon();
  void UpdateVipInfo(bool isVip);
  void UpdateUserSampleInfo(const SimpleUserInfoModel& simpleUserInfoModel);

  Ref<SceneObject> btn_persional_, btn_knowVIP_, btn_sign_, btn_track_, btn_achievement_, btn_shop_,
      btn_rank_, btn_setting_, btn_QAST_, vipMark_;
  Ref<Text> nickNameText_, idText_, vipText_;
  Ref<Image> icon_, bg_;
  Ref<UISwitchAnimation> anim_;
  Ref<CommonAnimationNew> bgAnim_;
  bool isLeaving_ = false;

  TEMPLATE_FIELDS(MenuNode, Node, btn_persional_, btn_knowVIP_, btn_sign_, btn_track_, btn_achievement_,
                  btn_shop_, btn_rank_, btn_setting_, btn_QAST_, nickNameText_, idText_, vipText_, icon_,
                  vipMark_, bg_, anim_, bgAnim_)
};
