// The settings screen's popup that lists WeChat and QQ, or Apple, each with a way to link it.
#pragma once

#include "protocol/envelopes.h"
#include "ui/widgets/switch_animation.h"

class BindingThirdTip : public Component {
 public:
  static constexpr int kWechatAndQq = 0;
  static constexpr int kApple = 1;

  void Open(int type);
  void RefreshView();
  void Close() { anim_->PlayExitAnimation(Bind(this, &BindingThirdTip::Hide)); }
  void Hide() { object().SetActive(false); }

  /// Set by its screen: starts the sign-in for `GlobalData::CurBindType`.
  Action checkSuccess;

 private:
  void Choose(protocol::BindAccountType account);

  Ref<SceneObject> bindWechat_, bindQQ_, bindiOS_;
  Ref<SceneObject> btnBindingWechat_, btnBindingQQ_, btnbindiOS_;
  Ref<SceneObject> overBindgWechat_, overBindingQQ_, overBindiOS_;
  Ref<UISwitchAnimation> anim_;
  int type_ = kWechatAndQq;

  TEMPLATE_FIELDS(BindingThirdTip, Component, bindWechat_, bindQQ_, bindiOS_, btnBindingWechat_,
                  btnBindingQQ_, btnbindiOS_, overBindgWechat_, overBindingQQ_, overBindiOS_, anim_)
};
