// The bridge that hands a link, a picture or a text to WeChat or QQ, and hears how that ended.
#pragma once

#include <string>

#include "platform/bridge.h"

// clang-format off
enum class WechatErrorCode : int32_t {
  Success = 0, ErrorCommon = -1, ErrorUserCancel = -2, ErrorSentFail = -3, ErrorAuthDenied = -4,
  ErrorUnsupport = -5, ErrorBan = -6,
};
BOOST_DESCRIBE_ENUM(WechatErrorCode,
    Success, ErrorCommon, ErrorUserCancel, ErrorSentFail, ErrorAuthDenied, ErrorUnsupport, ErrorBan)
// clang-format on

enum class QQErrorCode : int32_t { Success, UserCancel, Failure };

class ShareManager : public Bridge<ShareManager> {
 public:
  static constexpr const char* kName = "ShareManager";

  enum class ShareType : uint8_t { Image, Url, Text };
  enum class SharePlatform : uint8_t { QQ, Wechat };
  enum class WechatShareScene : int32_t {
    Friend,       ///< A chat.
    FriendRound,  ///< The moments feed.
    Favorite,
  };

  /// The page name that the next report carries: that of the panel opened last.
  static std::string& shareComponent() { return Shared<State>().shareComponent; }
  /// Reports a share to the server, which is not told the platform.
  static void ShareBurialPoint(SharePlatform platform);

  void Init();

  void WechatShareImage(WechatShareScene scene, const engine::Picture& shareImage) const;
  void WechatShareText(WechatShareScene scene, const std::string& content) const;
  void WechatShareUrl(WechatShareScene scene, const std::string& url, const std::string& title,
                      const std::string& content) const;
  /// The thumbnail is written to `imagePath`, or else to the usual share picture's file.
  void QQShareUrl(const std::string& url, const std::string& title, const std::string& content,
                  std::string imagePath = "") const;
  void QQShareImage(const engine::Picture& shareImg) const;

  /// Each hears the next share on its platform if it succeeded, and is dropped however it ended.
  void SetShareWechatCallBack(Callback<WechatErrorCode> callBack) {
    shareWechatCallback_ += std::move(callBack);
  }
  void SetShareQQCallBack(Callback<QQErrorCode> callBack) { shareQQCallback_ += std::move(callBack); }

  /// The host's answers. WeChat's is a number or the name of one.
  void WechatCallBack(const std::string& errCode);
  void QQCallBack(const std::string& errCode);

 protected:
  void OnFirstUse() override;

 private:
  struct State {
    std::string shareComponent;
  };

  engine::Picture shareThumbIcon_;
  Event<WechatErrorCode> shareWechatCallback_;
  Event<QQErrorCode> shareQQCallback_;
};
