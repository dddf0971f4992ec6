/*
 * Runs the settings screen: it mirrors the stored switches, account links and rest reminder in its
 * rows, and routes taps to popups or other nodes. Init wires the controls and the news events.
 * Open subscribes to the user model, hides the popups, asks the server for fresh data and paints
 * what is already known, and Close takes the model subscriptions back. Events that come later
 * repaint through the same update methods.
 */
#include "features/settings/setting_node.h"

#include "account/auto_bulb.h"
#include "account/binding_phone_tip.h"
#include "account/binding_third_tip.h"
#include "account/global_data.h"
#include "account/login_manager.h"
#include "account/login_node.h"
#include "features/redeem/input_cdkey_tip.h"
#include "features/rest_reminder/time_clock_tip_node.h"
#include "features/settings/contact_us_tip.h"
#include "features/settings/estimate_tip.h"
#include "features/vip/vip_buy_guide_tip_node.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "text/login.h"
#include "text/profile.h"
#include "text/rest_reminder.h"
#include "text/settings.h"
#include "util/log_utils.h"
#include "world/over_binding_tip.h"

REGISTER_COMPONENT(SettingNode);

namespace {

constexpr int kNickNameWidth = 13;

/// When there is no network, it says so.
bool RefusesOffline() {
  // False lets the caller go on; true means that the player has been told and the caller must
  // stop.
  if (!GlobalData::Instance().IsOffline()) return false;
  tips::Ask({.text = text::kCheckConnection});
  return true;
}

const char* BindStatus(bool isBound) { return isBound ? text::kBound : text::kNotBound; }

// One text covers two links: WeChat without QQ gives the WeChat-only text, and neither gives the
// same text as an unlinked phone.
const char* WechatOrQqStatus(const UserOtherInfoModel& model) {
  if (model.isFinishBindWechat) return model.isFinishBindQQ ? text::kBothBound : text::kOnlyWechatBound;
  return model.isFinishBindQQ ? text::kOnlyQqBound : text::kNotBound;
}

}  // namespace

void SettingNode::Init() {
  Node::Init();
  WireSwitches();
  WireAccount();
  OnClick(btnTimeClock_, &SettingNode::ClickTimeClock);
  OnClick(btnCDKEY_, Bind(inputCDKEYTip_, &InputCDKEYTip::Open));
  OnClick(btnEstimate_, Bind(estimateTip_, &EstimateTip::Open));
  OnClick(btnContactUs_, Bind(contactUsTip_, &ContactUsTip::Open));
  OnClick(btnAbout_, [] { NodeManager::OpenNode("AboutNode"); });
  // The picker passes no value along: TimeClock reads the stored type and repaints the row from
  // it.
  TimeClockTipNode::resetAction() = Bind(this, &SettingNode::TimeClock);
}

void SettingNode::WireSwitches() {
  toogleBgm_->onValueChanged += &SettingNode::Bgm;
  toogleAudio_->onValueChanged += &SettingNode::Audio;
  toogleAutoTag_->onValueChanged += &SettingNode::AutoTag;
  // A switch's whole row takes the tap.
  OnClick(toogleBgm_->object().parent(), Bind(this, &SettingNode::ClickBgm));
  OnClick(toogleAudio_->object().parent(), Bind(toogleAudio_, &ToogleButton::OnClick));
  OnClick(toogleAutoTag_->object().parent(), Bind(this, &SettingNode::ClickAutoTag));
}

void SettingNode::WireAccount() {
  OnClick(btnNickName_, &SettingNode::ClickNickName);
  OnClick(btnBindingPhone_, Bind(this, &SettingNode::ClickBindingPhone));
  OnClick(btnBindingWechatOrQQ_,
          Bind(bindingThirdTip_, &BindingThirdTip::Open, BindingThirdTip::kWechatAndQq));
  OnClick(btnBindiOS_, Bind(bindingThirdTip_, &BindingThirdTip::Open, BindingThirdTip::kApple));
  OnClick(btnSignOut_, &SettingNode::ClickSignOut);
  // The popup calls back here because the binder that starts the sign-in belongs to this node.
  bindingThirdTip_->checkSuccess = Bind(this, &SettingNode::CheckSuccess);

  ServerNews& news = MessageProcessor::news();
  news.bindResult += Bind(this, &SettingNode::BindThirdResult);
  // The model is read when the news arrives, not when this is wired, so the rows show its state at
  // that time.
  news.bindingsChanged +=
      Bind(this, [this] { UpdateOtherInfo(UserInfoModel::Instance().UserOtherInfoModel()); });
}

void SettingNode::Open() {
  // While it is still hidden, so that the switches do not slide into place.
  const GlobalData& data = GlobalData::Instance();
  toogleBgm_->SetValue(data.IsBgm());
  toogleAudio_->SetValue(data.IsAudio());
  // This switch asks auto_bulb for its state, where the two above read the global data directly.
  toogleAutoTag_->SetValue(auto_bulb::IsOn());
  Node::Open();

  UserInfoModel& user = UserInfoModel::Instance();
  // Added at each Open and removed in Close, so that a reopened screen does not hear one change
  // twice.
  user.userOtherInfoChange += Bind(this, &SettingNode::UpdateOtherInfo);
  user.userSimpleInfoChange += Bind(this, &SettingNode::UpdateSimpleInfo);
  // The row serves two services, so it stays if either is available.
  bindWechatOrQQ_->SetActive(AccountBinder::IsAvailable(protocol::BIND_WECHAT) ||
                             AccountBinder::IsAvailable(protocol::BIND_QQ));
  btnBindiOS_->SetActive(AccountBinder::IsAvailable(protocol::BIND_APPLE_ID));
  // Hidden until the server's reply allows it, so a request that gets no answer leaves the row
  // hidden.
  cdk_->SetActive(false);
  bindingPhoneTip_->Hide();
  overBindingTip_->Hide();
  bindingThirdTip_->Hide();
  inputCDKEYTip_->Hide();

  RequestCDKActiveC2S();
  MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  // These three paint from stored data, so the rows are filled without waiting for the requests
  // above.
  TimeClock();
  UpdateOtherInfo(user.UserOtherInfoModel());
  UpdateSimpleInfo(user.SimpleUserInfoModel());
}

void SettingNode::Close(bool isActiveClose) {
  // Both go before the base closes, so that no model change repaints a node on its way out.
  UserInfoModel::Instance().userOtherInfoChange.Remove(this);
  UserInfoModel::Instance().userSimpleInfoChange.Remove(this);
  Node::Close(isActiveClose);
}

void SettingNode::CommonFailedResult(const protocol::CommonResult_S2C& msg) {
  Node::CommonFailedResult(msg);
  // Among the failures that arrive here, the one for a phone code also shows its error as a
  // notice.
  if (msg.protoid() == protocol::REQUEST_PHONE_CODE_C2S) tips::NoticeError(protocol::ErrorCodeOf(msg));
}

void SettingNode::UpdateOtherInfo(const UserOtherInfoModel& model) {
  bindingPhoneText_->SetText(Translate(BindStatus(model.isFinishBindPhone)));
  bindingWeachtOrQQText_->SetText(Translate(WechatOrQqStatus(model)));
  bindiOSText_->SetText(Translate(BindStatus(model.isFinishBindiOS)));
  // The button follows the user model's guest state rather than `model`, so it is asked anew with
  // each repaint of the links.
  SetSignOutStatus();
}

void SettingNode::UpdateSimpleInfo(const SimpleUserInfoModel& model) {
  // Only the shown text is shortened; the model keeps the whole name.
  nickNameText_->SetText(MiscUtils::ReduceStringToLength(model.nick, kNickNameWidth));
}

// Hidden from guests, whose tap on the nickname opens the login screen instead.
void SettingNode::SetSignOutStatus() { btnSignOut_->SetActive(!UserInfoModel::Instance().IsGuest()); }

void SettingNode::TimeClock() {
  const GlobalData& data = GlobalData::Instance();
  // Types count from 1, so type 3 reads entry 2. A type of 0 has no entry.
  const int minutes = data.timeClocks.at(data.CurClockType() - 1)->mintue;
  // The off choice shows a word and drops the unit, while a choice of 45 minutes shows "45" beside
  // it.
  const bool isOff = minutes == TimeClockItem::kOff;
  timeClockText_->SetText(isOff ? Translate(text::kRestReminderOff) : std::to_string(minutes));
  timeClockUnit_->SetActive(!isOff);
}

void SettingNode::RequestCDKActiveC2S() {
  protocol::RequestCdkShow_C2S body;
  body.set_platform(protocol::PLATFORM_ANDROID);
  Request(body).OnReply(Bind(this, &SettingNode::RequestCDKActiveS2C)).Send();
}

void SettingNode::RequestCDKActiveS2C(const protocol::Msg_S2C& msg) {
  const bool isShow = msg.requestcdkshow().isshow();
  LogUtils::Log(fmt::format("CDK功能展示状态：{}", BoolText(isShow)));
  cdk_->SetActive(isShow);
}

void SettingNode::Bgm(bool isOn) { GlobalData::Instance().SetIsBgm(isOn); }
void SettingNode::Audio(bool isOn) { GlobalData::Instance().SetIsAudio(isOn); }
void SettingNode::AutoTag(bool isOn) { GlobalData::Instance().SetIsAutoTag(isOn); }

// The toggle's own click is handed over as a callback, so the switch moves only if auto_bulb runs
// it.
void SettingNode::ClickAutoTag() { auto_bulb::OnTap(Bind(toogleAutoTag_, &ToogleButton::OnClick)); }

void SettingNode::ClickNickName() {
  if (RefusesOffline()) return;
  NodeManager::OpenNode(UserInfoModel::Instance().IsGuest() ? "LoginNode" : "PersonalInfoNode");
}

void SettingNode::ClickTimeClock() {
  if (RefusesOffline()) return;
  // The network is checked first, so an offline player gets the connection message rather than the
  // VIP guide, and the picker opens for online members alone.
  if (!UserInfoModel::Instance().IsVip())
    return VipBuyGuideTipNode::OpenNode(VipGuideType::TimeClockVipGuide);
  NodeManager::OpenNode<TimeClockTipNode>();
}

void SettingNode::ClickBindingPhone() {
  // Asked at the moment of the tap, so a phone linked since the screen opened already leads to the
  // other popup.
  UserInfoModel::Instance().IsFinishBindPhone() ? overBindingTip_->Open() : bindingPhoneTip_->Open();
}

void SettingNode::ClickSignOut() {
  // Offline, this tap does nothing and shows no message, unlike the nickname and reminder rows.
  if (GlobalData::Instance().IsOffline()) return;
  tips::Ask({.text = text::kSignOutQuestion, .onConfirm = [] { LoginManager::Instance().SignOut(); }});
}

// Takes the outcome of a linking attempt. An account with a history is reported first, then a
// failure with its error code, and only past both is the link applied and a popup closed.
void SettingNode::BindThirdResult(const protocol::RequestBindThirdAccount_S2C& result) {
  // The login screen, which a guest opens from here, tells of its own bindings.
  if (NodeManager::GetNode<LoginNode>()) return;
  if (result.bindhashistory()) return tips::Notice(Translate(text::kAccountAlreadyRegistered));
  if (!result.thestate()) return tips::NoticeError(result.errorcode());

  LogUtils::Log(fmt::format("绑定状态：{}", BoolText(result.thestate())));
  // Comes before the refreshes below, so that they read the user model after the link is applied.
  AccountBinder::ApplySuccess();
  // One result serves phone and third-party links, and CurBindType tells which popup it belongs
  // to.
  if (GlobalData::Instance().CurBindType == protocol::BIND_PHONE) {
    bindingPhoneTip_->Close();
  } else {
    UpdateSimpleInfo(UserInfoModel::Instance().SimpleUserInfoModel());
    bindingThirdTip_->RefreshView();
    bindingThirdTip_->Close();
  }
  // Asked again after either kind of link, as the button depends on whether the player is still a
  // guest.
  SetSignOutStatus();
}
