// The panel from which a link, a picture or a text is shared.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "features/share/share_manager.h"
#include "framework/node.h"
#include "ui/widgets/common_animation_new.h"

/// For every opener, `component` is the page name that the server is told, and `title` and `content` are text
/// ids. `action` runs once, when the panel closes, whether or not anything was shared.
class ShareNode : public Node {
 public:
  using Picture = engine::Picture;

  /// Invites a friend to the game's web site. `onShared` runs once a share made from the panel has succeeded,
  /// and never when it failed, was cancelled or none was made.
  static void RecommendToFriend(Action onShared = nullptr);

  static void OpenSharePanelForUrl(const std::string& component, const std::string& title,
                                   const std::string& url, const std::string& content,
                                   SpritePtr shareThumbIcon, Action action);
  static void OpenSharePanelForImage(const std::string& component, const Picture& t2d, Action action);
  /// `saveT2d` is what the save button stores.
  static void OpenSharePanelForImage(const std::string& component, const Picture& t2d, const Picture& saveT2d,
                                     Action action);
  static void OpenSharePanelForText(const std::string& component, const std::string& content, Action action);

  /// A screenshot is uploaded, and shared as a link to it. Here `t2d` holds JPEG bytes.
  static void OpenSharePanelForPrintScreen(const std::string& component, const std::string& t2d,
                                           const std::string& title, const std::string& content,
                                           SpritePtr shareThumbIcon, Action action, bool isShowShareImg);
  static void OpenSharePanelForPrintScreen(const std::string& component, const Picture& t2d,
                                           const std::string& title, const std::string& content,
                                           SpritePtr shareThumbIcon, Action action, bool isShowShareImg,
                                           bool isPlayBgAinm, bool isSave);

  void Init() override;

  /// To WeChat.
  void Share(ShareManager::SharePlatform spf, ShareManager::WechatShareScene wss);
  /// To QQ, which takes no plain text.
  void Share(ShareManager::SharePlatform spf);
  void ShareImageUploadResult(const std::string& url);

 protected:
  void Start() override;

 private:
  using ShareType = ShareManager::ShareType;

  static Ref<ShareNode> OpenPanel(const std::string& component, ShareType type, Action action);
  void DescribeLink(const std::string& title, const std::string& content, SpritePtr shareThumbIcon);
  void SetPicture(const Picture& picture, bool isShown);
  void OfferToSave(const Picture& picture);
  void Upload(const std::string& jpeg);

  void ClickShareWechat();
  void ClickShareWechatRound();
  void ClickShareQQ();
  /// Hands `onShared_` to the platform chosen, to hear how the share ends.
  void HearWhetherShared(ShareManager::SharePlatform platform);
  void SavePhotoClick();
  void CloseClick();
  /// True for the first caller only: the panel does one thing, and goes.
  bool TakeChoice() { return !std::exchange(hasChosen_, true); }

  Ref<SceneObject> btnWechat_, btnWechatRound_, btnQQ_, btnSave_;
  Ref<Image> shareImage_;
  Ref<SceneObject> shareBorder_, bg_, bgAnim_;
  Ref<engine::AudioSource> audio_;
  OptionalRef<::CommonAnimation> CommonAnimation_;
  Ref<CommonAnimationNew> savePicAnim_;

  ShareType shareType_ = ShareType::Image;
  std::string shareTitle_, shareContent_, shareUrl_;
  Picture saveTexture_;
  SpritePtr shareThumbIcon_;
  Action onShared_;
  bool hasChosen_ = false;

  TEMPLATE_FIELDS(ShareNode, Node, btnWechat_, btnWechatRound_, btnQQ_, btnSave_, shareImage_, shareBorder_,
                  bg_, bgAnim_, audio_, CommonAnimation_, savePicAnim_)
};
