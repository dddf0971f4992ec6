/*
 * Hands shares to the host's WeChat and QQ classes and turns their answers into notices, callbacks
 * and a report. First use joins the two answer channels and registers both apps. A share call
 * returns no result; the answer arrives later as text, and on success the waiting listeners are
 * taken out, run and followed by the report.
 */
#include "features/share/share_manager.h"

#include <boost/describe/enum_from_string.hpp>

#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "text/share.h"
#include "util/misc_utils.h"
#include "util/parse.h"

namespace {

using engine::HostClass, engine::Picture;

constexpr int kPictureQuality = 75;
constexpr int kThumbnailQuality = 40;
constexpr float kThumbnailSide = 150;

HostClass WeChatShareUtils() { return HostClass(host_class::WechatShareUtil()); }
HostClass QQShareUtils() { return HostClass(host_class::QQShareUtil()); }

std::vector<uint8_t> Jpeg(const Picture& picture, int quality) {
  const std::string bytes = picture.EncodeJpeg(quality);
  return {bytes.begin(), bytes.end()};
}

// Asks for 150 by 150 whatever the picture's shape, at a lower quality than the full image.
std::vector<uint8_t> Thumbnail(const Picture& picture) {
  return Jpeg(MiscUtils::SizeTextureBilinear(picture, Vec2(kThumbnailSide)), kThumbnailQuality);
}

// Tries a number first and then a name: "-2" and "ErrorUserCancel" both give the cancel code, and
// other text counts as the common error. A number outside the enum is kept as it is.
WechatErrorCode WechatCodeOf(const std::string& answer) {
  if (const auto number = ParseNumber<int32_t>(answer)) return WechatErrorCode{*number};
  WechatErrorCode named{};
  return boost::describe::enum_from_string(answer.c_str(), named) ? named : WechatErrorCode::ErrorCommon;
}

}  // namespace

void ShareManager::OnFirstUse() {
  Listen("WechatCallBack", Bind(this, &ShareManager::WechatCallBack));
  Listen("QQCallBack", Bind(this, &ShareManager::QQCallBack));
  Init();
}

void ShareManager::Init() {
  ThirdPartySdkManager::Instance().RegisterAppWechat();
  ThirdPartySdkManager::Instance().RegisterAppQQ();
  // The pixels are kept for the later link shares, which send this icon as their thumbnail.
  if (const SpritePtr thumb = CommonSprite("Icon", ConstantUtils::CommonShareThumbIconName))
    shareThumbIcon_ = thumb->Pixels();
}

void ShareManager::WechatShareImage(WechatShareScene scene, const Picture& shareImage) const {
  // The scene crosses as its number, 0 for Friend and 1 for FriendRound, so reordering the enum
  // would change what the host receives.
  WeChatShareUtils().CallStatic("ShareImage", static_cast<int32_t>(scene), Jpeg(shareImage, kPictureQuality),
                                Thumbnail(shareImage));
}

void ShareManager::WechatShareText(WechatShareScene scene, const std::string& content) const {
  WeChatShareUtils().CallStatic("ShareText", static_cast<int32_t>(scene), content);
}

void ShareManager::WechatShareUrl(WechatShareScene scene, const std::string& url, const std::string& title,
                                  const std::string& content) const {
  WeChatShareUtils().CallStatic("ShareUrl", static_cast<int32_t>(scene), url, title, content,
                                Thumbnail(shareThumbIcon_));
}

void ShareManager::QQShareUrl(const std::string& url, const std::string& title, const std::string& content,
                              std::string imagePath) const {
  if (imagePath.empty()) imagePath = ConstantUtils::PrintScreenPath().string();
  // A link is worth sharing even without its thumbnail.
  MiscUtils::CreateBytesFile(imagePath, shareThumbIcon_.EncodeJpeg(kPictureQuality));
  QQShareUtils().CallStatic("QQShareUrl", title, content, url, imagePath, Translate(text::kAppName));
}

void ShareManager::QQShareImage(const Picture& shareImg) const {
  const std::filesystem::path file = ConstantUtils::PrintScreenPath();
  // Here the file is the share itself, so nothing is sent if it cannot be written, unlike with a
  // link.
  if (!MiscUtils::CreateBytesFile(file, shareImg.EncodeJpeg(kPictureQuality))) return;
  QQShareUtils().CallStatic("QQShareImage", file.string(), Translate(text::kAppName));
}

void ShareManager::WechatCallBack(const std::string& errCode) {
  const WechatErrorCode code = WechatCodeOf(errCode);
  if (code == WechatErrorCode::ErrorUserCancel) return tips::Notice(text::kShareCancelled);
  if (code != WechatErrorCode::Success) return tips::Notice(text::kShareFailed);
  tips::Notice(text::kShareSucceeded);
  // Emptied before the call, so each listener runs once, and one added while these run is kept for
  // the next share.
  std::exchange(shareWechatCallback_, {})(code);
  ShareBurialPoint(SharePlatform::Wechat);
}

void ShareManager::QQCallBack(const std::string& errCode) {
  const auto number = ParseNumber<int32_t>(errCode);
  // WeChat may answer with a name, but here only a number counts; other text is logged and goes no
  // further.
  if (!number) return engine::LogError("QQ's share result is no number: " + errCode);
  // 0 is success, 1 a cancel and 2 a failure; another number ends below without a notice.
  const QQErrorCode code{*number};
  if (code == QQErrorCode::UserCancel) tips::Notice(text::kShareCancelled);
  if (code == QQErrorCode::Failure) tips::Notice(text::kShareFailed);
  if (code != QQErrorCode::Success) return;
  tips::Notice(text::kShareSucceeded);
  std::exchange(shareQQCallback_, {})(code);
  ShareBurialPoint(SharePlatform::QQ);
}

void ShareManager::ShareBurialPoint(SharePlatform platform) {
  protocol::ReportShare_C2S report;
  // Read when the report is made, not when the share began.
  report.set_pagename(shareComponent());
  MessageProcessor::SendMessage(protocol::Enclose(report));
}
