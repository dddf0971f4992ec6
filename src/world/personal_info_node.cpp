/*
 * Edits the profile and saves it in two round trips. The first sends the change, and its reply
 * makes OnSaved ask for the whole profile. That arrives through the userInfo event, where
 * PersionInfoRefresh updates the model and closes the screen. The side menu waits underneath and
 * gets the back key again in Close.
 */
#include "world/personal_info_node.h"

#include "account/shop_tab.h"
#include "framework/tips.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "text/profile.h"
#include "ui/widgets/common_animation.h"
#include "ui/widgets/toggle_animation.h"
#include "util/log_utils.h"
#include "world/avatar.h"
#include "world/menu_node.h"

REGISTER_COMPONENT(PersonalInfoNode);

PersonalInfoNode::PersonalInfoNode() : curSex_(protocol::SEX_DEFAULT) {}

namespace {

void SayNotSaved() { tips::Notice(text::kProfileNotSaved); }

}  // namespace

void PersonalInfoNode::Init() {
  Node::Init();
  // Both toggles share one handler, told apart by the toggle and the sex bound here.
  toggleMale_->onValueChanged += Bind(this, &PersonalInfoNode::OnSexToggled, toggleMale_, protocol::SEX_MALE);
  toggleFemale_->onValueChanged +=
      Bind(this, &PersonalInfoNode::OnSexToggled, toggleFemale_, protocol::SEX_FEMALE);
  OnClick(btn_Sure_, Bind(this, &PersonalInfoNode::RequestSetPersonalInfo));
  OnClick(btn_ChangeIcon_, [] { OpenShopAt(ShopTab::Avatars); });
  GlobalData::Instance().resetIconEvent += Bind(this, &PersonalInfoNode::RefreshIcon);
  MessageProcessor::news().userInfo += Bind(this, &PersonalInfoNode::PersionInfoRefresh);
}

void PersonalInfoNode::Open() {
  Node::Open();
  // Only a notice: the screen still opens with the profile already known, and saving is what gets
  // refused.
  if (GlobalData::Instance().IsOffline()) tips::Notice(text::kCheckConnection);
  const UserInfoModel& user = UserInfoModel::Instance();
  RefreshIcon();
  nickNameInput_->SetText(user.NickName());
  userIdText_->SetText(user.ShowId());
  (user.Sex() == protocol::SEX_FEMALE ? toggleFemale_ : toggleMale_)->SetIsOn(true);
  // Shown as male, an unknown sex stays unknown until the player chooses one.
  curSex_ = user.Sex();
}

void PersonalInfoNode::Close(bool isActiveClose) {
  GlobalData::Instance().resetIconEvent.Remove(this);
  MessageProcessor::news().userInfo.Remove(this);
  Node::Close(isActiveClose);
  // Undoes what MenuNode::OpenProfile switched off. The menu may be gone by now, hence the check.
  if (const Ref<MenuNode> menu = NodeManager::GetNode<MenuNode>()) menu->isRespondDeviceKeyboard = true;
}

void PersonalInfoNode::RefreshIcon() {
  icon_->SetSprite(OwnAvatar());
  icon_->object().SetName(OwnAvatarName());
}

void PersonalInfoNode::OnSexToggled(const Ref<Toggle>& toggle, protocol::Sex sex) {
  // Only the toggle that is on sets the sex, so it doesn't matter which of the two reports first.
  // Open assigns curSex_ after setting a toggle, so a change reported from there cannot turn an
  // unknown sex into male.
  if (toggle->isOn()) curSex_ = sex;
  PlayWhileOn(toggle, &CommonAnimation::Play);
}

void PersonalInfoNode::RequestSetPersonalInfo() {
  if (GlobalData::Instance().IsOffline()) return tips::Notice(text::kProfileNeedsNetwork);
  protocol::RequestResetUserInfo_C2S body;
  protocol::SimpleUserInfo& profile = *body.mutable_simpleinfo();
  // The avatar isn't edited here; it goes along from the model because the message carries a whole
  // SimpleUserInfo.
  profile.set_avatar(UserInfoModel::Instance().Avatar());
  profile.set_sex(curSex_);
  profile.set_nickname(nickNameInput_->text());
  // The screen closes once the profile that holds the change is back: the player sees both awaited.
  Request(body)
      .OneAtATime(saving_)
      .WithSpinner()
      .OnReply(&PersonalInfoNode::OnSaved)
      .OnFailure(SayNotSaved)
      .Send();
}

void PersonalInfoNode::OnSaved() {
  tips::Notice(text::kProfileUploaded);
  LogUtils::Log("资料上传成功，开始同步数据");
  // No reply handler is given, since the answer is taken up through the userInfo event. A failure
  // here gives the same notice as a failed save.
  Request(protocol::REQUEST_USER_INFO_C2S).WithSpinner().OnFailure(SayNotSaved).Send();
}

void PersonalInfoNode::PersionInfoRefresh(const protocol::Msg_S2C& msg) {
  tips::Notice(text::kProfileSaved);
  UserInfoModel::Instance().RefreshUserSimpleData(msg.requestuserinfo().simpleinfo());
  Close(true);
}
