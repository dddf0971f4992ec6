/*
 * Turns each click in the side menu into a screen change. Most buttons are described by an Entry,
 * and their click slides the menu away before Follow opens the entry's screen, or the login screen
 * that leads on to it. The profile and btn_QAST_ leave the menu open underneath. Open fills in the
 * player's details once, and the events subscribed in Init keep them current until CloseAction
 * unsubscribes.
 */
#include "world/menu_node.h"

#include "account/login_manager.h"
#include "account/login_node.h"
#include "engine/device/device.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/ads/ad_manager.h"
#include "text/hub.h"
#include "util/constant_utils.h"
#include "util/runtime_tool.h"
#include "world/avatar.h"

REGISTER_COMPONENT(MenuNode);

namespace {

constexpr int kNickNameWidth = 13;

// The mode OFFLINE means that no account is signed in. A missing network is GlobalData's
// IsOffline, which Follow asks separately.
bool IsSignedOut() { return LoginManager::Instance().GetCurLoginMode() == LoginManager::LoginMode::OFFLINE; }
bool IsGuest() { return UserInfoModel::Instance().IsGuest(); }
bool IsSignedOutOrGuest() { return IsSignedOut() || IsGuest(); }

/// The addresses that a deployment leaves at their defaults lie in a domain kept for examples, where no
/// sibling's site will ever be.
bool IsPlaceholder(std::string_view address) {
  // Cuts the address down to its host: what follows the scheme, or the whole text when there is
  // none, up to the first slash, colon, question mark or hash.
  const size_t scheme = address.find("://");
  std::string_view host = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/:?#"));
  // The leading dot matters: without it, a host that merely ends in the same letters would count
  // as a placeholder too.
  return host == "example.com" || host.ends_with(".example.com");
}

/// Where an entry leads, and what stands in the way.
struct Entry {
  const char* screen;
  bool needsNetwork = false;
  bool (*needsLogin)() = nullptr;
  std::optional<RedType> redDot;
};

/// Empty when nothing opened.
Ref<Node> Follow(const Entry& entry) {
  // The dot goes out at the click, even if the next line then stops for want of a network.
  if (entry.redDot) RedManager::Instance().SetRed(*entry.redDot, false);
  if (entry.needsNetwork && GlobalData::Instance().IsOffline()) return nullptr;
  if (!entry.needsLogin || !entry.needsLogin()) return NodeManager::OpenNode(entry.screen);
  const Ref<LoginNode> login = NodeManager::OpenNode<LoginNode>();
  // Captures just the screen's name, a string literal, because the entry itself may be gone by the
  // time the login is done.
  if (login) login->onLinked = Unowned([screen = entry.screen] { NodeManager::OpenNode(screen); });
  return login;
}

}  // namespace

void MenuNode::Init() {
  anim_->PlayEnterAnimation();
  Node::Init();
  GlobalData& data = GlobalData::Instance();
  data.resetIconEvent += Bind(this, &MenuNode::RefreshIcon);
  UserInfoModel::Instance().userSimpleInfoChange += Bind(this, &MenuNode::UpdateUserSampleInfo);
  UserInfoModel::Instance().userVipChange += Bind(this, &MenuNode::UpdateVipInfo);
  BindEntries();
  // White leaves the background in the colour its template gave it.
  if (data.curCountryColor != Color::White()) bg_->SetColor(data.curCountryColor);
}

void MenuNode::BindEntries() {
  // The entry is captured by value, since the one passed in ends with its statement while the
  // click comes much later.
  const auto leadsTo = [this](const Ref<SceneObject>& button, const Entry& entry) {
    OnClick(button, Bind(this, &MenuNode::CloseAction, Action(Unowned([entry] { Follow(entry); }))));
  };
  leadsTo(btn_knowVIP_, {.screen = "VipNode", .needsNetwork = true, .needsLogin = IsSignedOut});
  leadsTo(
      btn_sign_,
      {.screen = "SignNode", .needsNetwork = true, .needsLogin = IsSignedOut, .redDot = RedType::Menu_Sign});
  leadsTo(btn_track_, {.screen = "TrackNode", .redDot = RedType::Menu_Track});
  leadsTo(btn_achievement_, {.screen = "AchievementNode"});
  leadsTo(btn_shop_, {.screen = "ShopNode", .needsNetwork = true, .needsLogin = IsSignedOut});
  // Being signed in is not enough here: a guest is sent to the login, whereas the shop lets one
  // in.
  leadsTo(btn_rank_, {.screen = "RankNode", .needsNetwork = true, .needsLogin = IsGuest});
  leadsTo(btn_setting_, {.screen = "SettingNode", .needsLogin = IsSignedOut});
  OnClick(btn_persional_, Bind(this, &MenuNode::OpenProfile));
  OnClick(btn_QAST_, [] {
    const std::string& address = ConstantUtils::WebAddVURN();
    if (IsPlaceholder(address)) return tips::Notice(text::kSimulatedMoreGames);
    engine::Device::OpenAddress(
        address, Unowned([address] { tips::Notice(Translate(text::kCannotOpenAddress, address)); }));
  });
}

// Follow runs without closing the menu. A click while the menu slides out is ignored, or the
// profile would open over a menu about to go. Offline, Follow returns nothing and the menu keeps
// the back key.
void MenuNode::OpenProfile() {
  if (isLeaving_) return;
  // The screen that opens gives the back key back when it closes.
  if (Follow({.screen = "PersonalInfoNode", .needsNetwork = true, .needsLogin = IsSignedOutOrGuest})) {
    isRespondDeviceKeyboard = false;
  }
}

void MenuNode::Open() {
  Node::Open();
  AdManager::Instance().Destroy(AdType::Banner);
  const UserInfoModel& user = UserInfoModel::Instance();
  if (IsSignedOut()) {
    idText_->SetText(Translate(text::kTapToSignIn));
    nickNameText_->SetText(Translate(text::kNotSignedIn));
  } else {
    idText_->SetText(Translate(text::kShownId, user.ShowId()));
    nickNameText_->SetText(RuntimeTool::ReduceNickNameToLength(user.NickName(), kNickNameWidth));
  }
  // Set directly, as the events report later changes only.
  RefreshIcon();
  UpdateVipInfo(user.IsVip());
}

// An active close slides out through CloseAction; any other goes straight to Node::Close without
// the animation.
void MenuNode::Close(bool isActiveClose) { isActiveClose ? CloseAction(nullptr) : Node::Close(false); }

void MenuNode::CloseAction(Action closeSuccAction) {
  // The exchange returns the old flag while setting it, so a second click during the slide returns
  // here and its action is dropped: two buttons never open two screens.
  if (!alive() || std::exchange(isLeaving_, true)) return;
  GlobalData::Instance().resetIconEvent.Remove(this);
  UserInfoModel::Instance().userSimpleInfoChange.Remove(this);
  UserInfoModel::Instance().userVipChange.Remove(this);

  // Runs the first alpha animation in reverse; at(0) throws if the template lists none.
  bgAnim_->alphaAnimationList.at(0).foward = false;
  bgAnim_->PlayAlpha();
  // The action waits until the menu has closed, so that the next screen opens after it rather than
  // on top of it.
  anim_->PlayExitAnimation(Bind(this, [this, then = std::move(closeSuccAction)] {
    Node::Close(true);
    then();
  }));
}

void MenuNode::RefreshIcon() { icon_->SetSprite(OwnAvatar()); }

void MenuNode::UpdateVipInfo(bool isVip) {
  vipMark_->SetActive(isVip);
  vipText_->SetText(Translate(isVip ? text::kMenuYouAreVip : text::kMenuAboutVip));
}

void MenuNode::UpdateUserSampleInfo(const SimpleUserInfoModel& simpleUserInfoModel) {
  nickNameText_->SetText(simpleUserInfoModel.nick);
  idText_->SetText(Translate(text::kShownId, simpleUserInfoModel.showId));
  RefreshIcon();
}
