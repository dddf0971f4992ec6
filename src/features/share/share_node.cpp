/*
 * Opens a share panel for a link, picture, text or screenshot and carries out the player's choice.
 * The static openers offer the call to a diversion, then replace any older panel and fill in the
 * new one; the screenshot openers also upload the picture, whose address arrives later. Start
 * plays the entrance. A platform button hands the stored fields to the share manager and closes
 * the panel, while save and close wait for an animation to end first.
 */
#include "features/share/share_node.h"

#include "account/global_data.h"
#include "framework/audio_manager.h"
#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "platform/native_photos_tool.h"
#include "platform/oss_utils.h"
#include "text/common.h"
#include "util/misc_utils.h"

REGISTER_COMPONENT(ShareNode);

namespace {

using enum ShareManager::SharePlatform;
using enum ShareManager::WechatShareScene;

// The static openers have no object to divert on, so they pass the class by name.
constexpr const char* kClassName = "ShareNode";
constexpr const char* kPictureSound = "GameAddGrid";
/// The seconds for which a screenshot is admired before the buttons rise.
constexpr float kScreenshotPause = 1;

}  // namespace

void ShareNode::RecommendToFriend(Action onShared) {
  OpenSharePanelForUrl(ConstantUtils::ShareSettingNode, text::kAppName, ConstantUtils::WebAddKid(),
                       text::kShareInvitation, nullptr, nullptr);
  // The opener returns nothing, so the panel is looked up again. If none is open, `onShared` is
  // dropped and never runs.
  if (const Ref<ShareNode> panel = NodeManager::GetNode<ShareNode>()) panel->onShared_ = std::move(onShared);
}

void ShareNode::OpenSharePanelForUrl(const std::string& component, const std::string& title,
                                     const std::string& url, const std::string& content,
                                     SpritePtr shareThumbIcon, Action action) {
  // When the diversion takes the call, nothing below happens, and an earlier panel stays as it is.
  if (DivertStatic(kClassName, "OpenSharePanelForUrl", component, title, url, content, shareThumbIcon,
                   action))
    return;
  const Ref<ShareNode> panel = OpenPanel(component, ShareType::Url, std::move(action));
  if (!panel) return;
  panel->DescribeLink(title, content, std::move(shareThumbIcon));
  panel->shareUrl_ = url;
}

void ShareNode::OpenSharePanelForImage(const std::string& component, const Picture& t2d, Action action) {
  if (DivertStatic(kClassName, "OpenSharePanelForImage", component, t2d, action)) return;
  if (const Ref<ShareNode> panel = OpenPanel(component, ShareType::Image, std::move(action)))
    panel->SetPicture(t2d, /*isShown=*/true);
}

// Shares one picture and saves another: `t2d` is shown and sent, while the save button writes
// `saveT2d`.
void ShareNode::OpenSharePanelForImage(const std::string& component, const Picture& t2d,
                                       const Picture& saveT2d, Action action) {
  if (DivertStatic(kClassName, "OpenSharePanelForImage", component, t2d, saveT2d, action)) return;
  const Ref<ShareNode> panel = OpenPanel(component, ShareType::Image, std::move(action));
  if (!panel) return;
  panel->SetPicture(t2d, /*isShown=*/true);
  panel->OfferToSave(saveT2d);
}

void ShareNode::OpenSharePanelForText(const std::string& component, const std::string& content,
                                      Action action) {
  if (DivertStatic(kClassName, "OpenSharePanelForText", component, content, action)) return;
  if (const Ref<ShareNode> panel = OpenPanel(component, ShareType::Text, std::move(action)))
    panel->shareContent_ = Translate(content);
}

// Here `t2d` is the encoded picture itself, uploaded as it stands; the panel's own image is not
// set from it.
void ShareNode::OpenSharePanelForPrintScreen(const std::string& component, const std::string& t2d,
                                             const std::string& title, const std::string& content,
                                             SpritePtr shareThumbIcon, Action action, bool isShowShareImg) {
  if (DivertStatic(kClassName, "OpenSharePanelForPrintScreen", component, t2d, title, content, action))
    return;
  const Ref<ShareNode> panel = OpenPanel(component, ShareType::Url, std::move(action));
  if (!panel) return;
  panel->shareBorder_->SetActive(isShowShareImg);
  panel->DescribeLink(title, content, std::move(shareThumbIcon));
  panel->Upload(t2d);
}

// Opens as a link, not as an image: what is shared is the address of the uploaded screenshot, and
// the picture in the panel is there to be seen and, with `isSave`, kept.
void ShareNode::OpenSharePanelForPrintScreen(const std::string& component, const Picture& t2d,
                                             const std::string& title, const std::string& content,
                                             SpritePtr shareThumbIcon, Action action, bool isShowShareImg,
                                             bool isPlayBgAinm, bool isSave) {
  if (DivertStatic(kClassName, "OpenSharePanelForPrintScreen", component, t2d, title, content, action))
    return;
  const Ref<ShareNode> panel = OpenPanel(component, ShareType::Url, std::move(action));
  if (!panel) return;
  AudioManager::Instance().PlayEffect(AudioSoundConstantUtils::takePhotoClick);
  // Of the openers, this one alone sets the delay, which has to be in place before Start plays the
  // entrance.
  if (panel->CommonAnimation_) panel->CommonAnimation_->pointDelayTime = kScreenshotPause;
  panel->SetPicture(t2d, isShowShareImg);
  // The panel plays it on a source of its own, but it is an effect like any other.
  if (isShowShareImg && GlobalData::Instance().IsAudio()) {
    panel->audio_->clip = BundleManager::Instance().GetAudioClip(kPictureSound, "Sound");
    panel->audio_->Play();
  }
  panel->bgAnim_->SetActive(isPlayBgAinm);
  if (isSave) panel->OfferToSave(t2d);
  panel->DescribeLink(title, content, std::move(shareThumbIcon));
  panel->Upload(t2d.EncodeJpeg());
}

// The openers all come through here for a panel with its page, type and close action set. On null
// none of these is recorded, and the callers stop.
Ref<ShareNode> ShareNode::OpenPanel(const std::string& component, ShareType type, Action action) {
  // Whoever opened an earlier panel still waits to hear of its close.
  NodeManager::CloseNode<ShareNode>(/*isActiveClose=*/false);
  const Ref<ShareNode> panel = NodeManager::OpenFloatNode<ShareNode>();
  if (!panel) return nullptr;
  // Kept outside the panel, because the report that carries it is sent after the share, when the
  // panel may be gone.
  ShareManager::shareComponent() = component;
  panel->shareType_ = type;
  panel->closeAction = std::move(action);
  return panel;
}

void ShareNode::DescribeLink(const std::string& title, const std::string& content, SpritePtr shareThumbIcon) {
  // Translated once here, so the share calls pass both texts on as they are.
  shareTitle_ = Translate(title);
  shareContent_ = Translate(content);
  shareThumbIcon_ = std::move(shareThumbIcon);
}

void ShareNode::SetPicture(const Picture& picture, bool isShown) {
  shareImage_->SetSprite(MiscUtils::TextureToSprite(picture));
  // An empty picture hides the frame whatever `isShown` says, and leaves before its size is used
  // as a divisor.
  shareBorder_->SetActive(isShown && !picture.empty());
  if (picture.empty()) return;

  // The frame hugs the picture, which is as large as the room for it allows.
  const Vec2 margin = -shareImage_->rect().sizeDelta();
  // With a margin of 20, a room of 620 by 520 and a picture of 1200 by 800, the fits are 0.5 and
  // 0.625. The smaller one wins, and the frame becomes 620 by 420.
  const Vec2 fit = (shareBorder_->parent()->rect().size() - margin) / Vec2(picture.size());
  shareBorder_->rect().SetSize(Vec2(picture.size()) * std::min(fit.x, fit.y) + margin);
}

void ShareNode::OfferToSave(const Picture& picture) {
  // Stored before the button appears, since the save tap reads it from here.
  saveTexture_ = picture;
  btnSave_->SetActive(true);
}

void ShareNode::Upload(const std::string& jpeg) {
  OSSUtils::UploadFileToOSS(jpeg, UploadFileType::Share_Pic, Bind(this, &ShareNode::ShareImageUploadResult));
}

void ShareNode::ShareImageUploadResult(const std::string& url) {
  if (Divert("ShareImageUploadResult", url)) return;
  // The upload hands back only the end of the address, so the page's address goes in front of it.
  shareUrl_ = ConstantUtils::SharePrintScreenUrl() + url;
}

void ShareNode::Init() {
  if (Divert("Init")) return;
  Node::Init();
  // The backdrop is left out of this list, as Start wires it after the entrance.
  OnClick(btnWechat_, Bind(this, &ShareNode::ClickShareWechat));
  OnClick(btnWechatRound_, Bind(this, &ShareNode::ClickShareWechatRound));
  OnClick(btnQQ_, Bind(this, &ShareNode::ClickShareQQ));
  OnClick(btnClose, Bind(this, &ShareNode::CloseClick));
  OnClick(btnSave_, Bind(this, &ShareNode::SavePhotoClick));
}

// By now the opener has said how long the buttons wait.
void ShareNode::Start() {
  // After a choice the entrance must not play: it would replace the end action through which
  // CloseClick closes the panel.
  if (!CommonAnimation_ || hasChosen_) return;
  // The backdrop listens only afterwards, or the second half of a double tap would close the panel.
  CommonAnimation_->lastEndAction = Bind(this, [this] { OnClick(bg_, Bind(this, &ShareNode::CloseClick)); });
  CommonAnimation_->Play();
}

// The panel's type picks the one call that is made, and an image panel without a sprite sends
// nothing. This overload goes to WeChat whatever `spf` says, which only the diversion gets to see.
void ShareNode::Share(ShareManager::SharePlatform spf, ShareManager::WechatShareScene wss) {
  if (Divert("Share", spf, wss)) return;
  const ShareManager& manager = ShareManager::Instance();
  if (shareType_ == ShareType::Text) manager.WechatShareText(wss, shareContent_);
  if (shareType_ == ShareType::Url) manager.WechatShareUrl(wss, shareUrl_, shareTitle_, shareContent_);
  if (shareType_ == ShareType::Image && shareImage_->sprite())
    manager.WechatShareImage(wss, shareImage_->sprite()->Pixels());
}

// The overload without a scene is the one for QQ.
void ShareNode::Share(ShareManager::SharePlatform spf) {
  if (Divert("Share", spf)) return;
  const ShareManager& manager = ShareManager::Instance();
  // No path is given, so the thumbnail is written to the usual screenshot file.
  if (shareType_ == ShareType::Url) manager.QQShareUrl(shareUrl_, shareTitle_, shareContent_);
  if (shareType_ == ShareType::Image && shareImage_->sprite())
    manager.QQShareImage(shareImage_->sprite()->Pixels());
}

void ShareNode::ClickShareWechat() {
  // Once `hasChosen_` is set, a share tap does nothing, so a panel on its way out starts no share.
  if (Divert("ClickShareWechat") || hasChosen_) return;
  // The listener is registered before the share starts, so that even a quick answer finds it, and
  // the panel closes last because Share reads its fields.
  HearWhetherShared(Wechat);
  Share(Wechat, Friend);
  Close(true);
}

void ShareNode::ClickShareWechatRound() {
  if (Divert("ClickShareWechatRound") || hasChosen_) return;
  HearWhetherShared(Wechat);
  Share(Wechat, FriendRound);
  Close(true);
}

void ShareNode::ClickShareQQ() {
  if (Divert("ClickShareQQ") || hasChosen_) return;
  HearWhetherShared(QQ);
  Share(QQ);
  Close(true);
}

void ShareNode::HearWhetherShared(ShareManager::SharePlatform platform) {
  // Empty unless RecommendToFriend set it, and then there is nothing to register.
  if (!onShared_) return;
  ShareManager& manager = ShareManager::Instance();
  // The panel closes before the share ends, and what it earns must not hang on the panel.
  Action onShared = std::exchange(onShared_, nullptr);
  // The result code can be ignored, as the manager runs these listeners only after a success. The
  // lambda holds its own copy of the action, so it does not need the panel.
  platform == QQ ? manager.SetShareQQCallBack(Unowned([onShared](QQErrorCode) { onShared(); }))
                 : manager.SetShareWechatCallBack(Unowned([onShared](WechatErrorCode) { onShared(); }));
}

void ShareNode::SavePhotoClick() {
  if (Divert("SavePhotoClick") || !TakeChoice()) return;
  // Set before the animation plays, so that its end is sure to close the panel.
  savePicAnim_->lastEndAction = Bind(this, &ShareNode::Close, true);
  savePicAnim_->PlayAll();
  // With no picture stored, the animation and the close still go ahead.
  if (!saveTexture_.empty()) NativePhotosTool::Instance().SavePicture(saveTexture_);
}

void ShareNode::CloseClick() {
  // TakeChoice comes last in the test, so a diverted tap, or one on a panel without the animation,
  // does not use up the choice.
  if (Divert("CloseClick") || !CommonAnimation_ || !TakeChoice()) return;
  // Leaving is the entrance played backwards and without its delay. The new end action replaces
  // the one that wired the backdrop.
  CommonAnimation_->isFoward = false;
  CommonAnimation_->pointDelayTime = 0;
  CommonAnimation_->lastEndAction = Bind(this, &ShareNode::Close, true);
  CommonAnimation_->Play();
}
