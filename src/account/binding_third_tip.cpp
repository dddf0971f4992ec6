#include "account/binding_third_tip.h"

#include "account/account_binder.h"
#include "protocol/envelope.pb.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(BindingThirdTip);

namespace {

void ShowRow(protocol::BindAccountType account, bool isListed, SceneObject& row, SceneObject& button,
             SceneObject& boundMark) {
  row.SetActive(isListed && AccountBinder::IsAvailable(account));
  button.SetActive(!AccountBinder::IsBound(account));
  boundMark.SetActive(AccountBinder::IsBound(account));
}

}  // namespace

void BindingThirdTip::Open(int type) {
  type_ = type;
  object().SetActive(true);
  OnClick(btnBindingWechat_, Bind(this, &BindingThirdTip::Choose, protocol::BIND_WECHAT));
  OnClick(btnBindingQQ_, Bind(this, &BindingThirdTip::Choose, protocol::BIND_QQ));
  OnClick(btnbindiOS_, Bind(this, &BindingThirdTip::Choose, protocol::BIND_APPLE_ID));
  RefreshView();
}

void BindingThirdTip::RefreshView() {
  ShowRow(protocol::BIND_WECHAT, type_ == kWechatAndQq, *bindWechat_, *btnBindingWechat_, *overBindgWechat_);
  ShowRow(protocol::BIND_QQ, type_ == kWechatAndQq, *bindQQ_, *btnBindingQQ_, *overBindingQQ_);
  ShowRow(protocol::BIND_APPLE_ID, type_ == kApple, *bindiOS_, *btnbindiOS_, *overBindiOS_);
}

void BindingThirdTip::Choose(protocol::BindAccountType account) {
  AccountBinder::Begin(account, checkSuccess);
}
