/*
 * Links a phone, WeChat, QQ or Apple ID to the player's account. A phone is linked with a code,
 * while the others first go through a login whose result supplies the id to send; both ways end in
 * the same kind of request. `GlobalData::CurBindType` carries the choice between the steps:
 * `Begin` and `BindPhone` set it, `CheckSuccess` picks the login by it, and `ApplySuccess` reads
 * it to know which link to mark.
 */
#include "account/account_binder.h"

#include <nlohmann/json.hpp>

#include "account/bind_wq_check_node.h"
#include "account/global_data.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "text/login.h"

using protocol::BIND_APPLE_ID, protocol::BIND_PHONE, protocol::BIND_QQ, protocol::BIND_WECHAT;
using protocol::BindAccountType;

namespace {

// Gives a reference, so that `IsBound` reads and `ApplySuccess` writes the same flag in the user's
// model. Any type other than phone, WeChat and QQ falls through to the Apple flag, so a new type
// needs a branch here and in `SuccessText`.
bool& BoundFlag(BindAccountType type) {
  UserOtherInfoModel& user = UserInfoModel::Instance().UserOtherInfoModel();
  if (type == BIND_PHONE) return user.isFinishBindPhone;
  if (type == BIND_WECHAT) return user.isFinishBindWechat;
  return type == BIND_QQ ? user.isFinishBindQQ : user.isFinishBindiOS;
}

const char* SuccessText(BindAccountType type) {
  if (type == BIND_PHONE) return text::kPhoneBound;
  if (type == BIND_WECHAT) return text::kWechatBound;
  return type == BIND_QQ ? text::kQqBound : text::kAppleBound;
}

/// A first link brings gold, and the server may have made it before its answer was lost: the profile tells.
void ReadBackIfInDoubt(int code) {
  if (transaction::IsInDoubt(code)) transaction::ReadHoldingsBack();
}

}  // namespace

bool AccountBinder::IsAvailable(BindAccountType type) {
  if (type == BIND_WECHAT) return ThirdPartySdkManager::Instance().IsWechatInstalled();
  if (type == BIND_QQ) return ThirdPartySdkManager::Instance().IsQQInstalled();
  // A phone gets false here on every platform: this answers only for the logins that depend on the
  // device or on an installed app.
  return type == BIND_APPLE_ID && engine::Device::platform() == engine::Platform::IPhone;
}

bool AccountBinder::IsAnyAvailable() {
  return std::ranges::any_of(std::array{BIND_WECHAT, BIND_QQ, BIND_APPLE_ID}, IsAvailable);
}

bool AccountBinder::IsBound(BindAccountType type) { return BoundFlag(type); }

// Asks the server first whether the number is already registered. If it is, `onTaken` runs and no
// code is requested; otherwise the countdown sends the code. Nothing is asked while the countdown
// reports a sending under way or when the number fails its check.
void AccountBinder::SendCode(const std::string& phone, const Ref<CodeCountdown>& countdown, Action onTaken) {
  if (countdown->isSendding() || !CodeCountdown::CheckPhone(phone)) return;
  protocol::RequestPhoneRegisteredStatus_C2S body;
  body.set_phone(phone);
  Request(body)
      .OneAtATime(askingStatus_)
      .WithSpinner()
      .OnReply(Bind(countdown,
                    [=](const protocol::Msg_S2C& reply) {
                      // The reply comes after this method has returned, which is why the handler
                      // holds copies of the number and of `onTaken`, and why the form may be gone
                      // by now.
                      if (!countdown->activeAndEnabled()) return;  // The player has left the form.
                      reply.requestphoneregisteredstatus().finishregistered() ? onTaken()
                                                                              : countdown->SendCode(phone);
                    }))
      .Send();
}

void AccountBinder::BindPhone(const std::string& phone, const std::string& code) {
  // Leaves before touching `CurBindType` while a binding is under way, because `ApplySuccess`
  // marks whatever type stands there as bound.
  if (binding_ || !CodeCountdown::CheckPhoneAndCode(phone, code)) return;
  GlobalData::Instance().CurBindType = BIND_PHONE;
  protocol::RequestBindThirdAccount_C2S body;
  body.set_bindtype(BIND_PHONE);
  body.set_phone(phone);
  body.set_code(code);
  // Only a failure is handled here; what follows a successful link is done in `ApplySuccess`.
  // `binding_` is shared with `BindAccount`, so a phone and a third-party link use the same guard.
  Request(body).OneAtATime(binding_).WithSpinner().OnFailure(Unowned(&ReadBackIfInDoubt)).Send();
}

void AccountBinder::Begin(BindAccountType type, Action checkSuccess) {
  GlobalData::Instance().CurBindType = type;
  // With no phone bound, the action runs at once. Otherwise the check node opens and is handed the
  // action, and `CheckSuccess` closes that node when it has started a login.
  if (!IsBound(BIND_PHONE)) return checkSuccess();
  NodeManager::OpenFloatNode<BindWQCheckNode>()->checkSuccess = std::move(checkSuccess);
}

void AccountBinder::CheckSuccess() {
  LoginManager& login = LoginManager::Instance();
  ThirdPartySdkManager& kits = ThirdPartySdkManager::Instance();
  switch (GlobalData::Instance().CurBindType) {
    case BIND_WECHAT:
      // Subscribed before the kit is called, so that even a result that comes at once finds its
      // handler. The same order holds for the other two logins.
      login.wechatLoginEvt.AddOnce(this, &AccountBinder::BindingWechat);
      kits.WechatLogin(Bind(&login, &LoginManager::WechatLoginResult));
      break;
    case BIND_QQ:
      login.qqLoginEvt.AddOnce(this, &AccountBinder::BindingQQ);
      kits.QQLogin(Bind(&login, &LoginManager::QQLoginResult));
      break;
    case BIND_APPLE_ID:
      login.appleLoginEvt.AddOnce(this, &AccountBinder::BindiOS);
      kits.LoginWithApple(Bind(&login, &LoginManager::AppleLoginResult));
      break;
    case BIND_PHONE:
      // Returns instead of breaking: a phone has no kit to log in with, and the check node is left
      // open.
      return;
  }
  NodeManager::CloseNode<BindWQCheckNode>();
}

void AccountBinder::BindingWechat(const std::string& wechatInfo) {
  engine::LogInfo("绑定微信");
  const Json info = JsonExtension::Parse(wechatInfo);
  // WeChat supplies two ids: the open id belongs to one app, while the union id is shared by the
  // apps of one developer account.
  BindAccount(BIND_WECHAT, JsonExtension::TryGetString(info, "openid"),
              JsonExtension::TryGetString(info, "unionid"));
}

void AccountBinder::BindingQQ(const std::string& qqInfo) {
  BindAccount(BIND_QQ, JsonExtension::TryGetString(JsonExtension::Parse(qqInfo), "openid"));
}

void AccountBinder::BindiOS(const AppleSignInResult& result) {
  // Apple's user id travels in the request's open id field, so the server tells the kinds apart by
  // the bind type.
  BindAccount(BIND_APPLE_ID, result.userInfo.userId);
}

void AccountBinder::BindAccount(BindAccountType type, const std::string& openId,
                                const std::optional<std::string>& unionId) {
  // Without an id there is nothing to link, so the player gets a notice and no request goes out.
  if (openId.empty()) return tips::Notice(text::kNotAuthorised);
  protocol::RequestBindThirdAccount_C2S body;
  body.set_bindtype(type);
  body.set_openid(openId);
  // Sent whenever the caller gave one, even if it is empty; only the open id is checked.
  if (unionId) body.set_unionid(*unionId);
  Request(body).OneAtATime(binding_).WithSpinner().OnFailure(Unowned(&ReadBackIfInDoubt)).Send();
}

void AccountBinder::ApplySuccess() {
  const GlobalData& data = GlobalData::Instance();
  BoundFlag(data.CurBindType) = true;
  tips::Notice(SuccessText(data.CurBindType));
  // The reward is announced only to a new player, with the amount put into the text. The flag, the
  // notice and the end of guest status apply to every successful link.
  if (data.IsNewPlayer())
    tips::Alert({Translate(text::kBindReward, data.NewPlayerRewarded), text::kBindRewardTitle});
  UserInfoModel::Instance().SetIsGuest(false);
}
