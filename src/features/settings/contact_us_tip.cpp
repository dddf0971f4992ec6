/*
 * Shows three service contacts and, on a tap, puts one on the clipboard, waits half a second and
 * opens its app. The taps meet in one method that stores the text and replaces the running
 * routine; each routine first yields to a shared step that copies and notifies, and only then
 * leaves for the app.
 */
#include "features/settings/contact_us_tip.h"

#include "framework/tips.h"
#include "platform/native_market_tools.h"
#include "platform/third_party_sdk_manager.h"
#include "text/settings.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(ContactUsTip);

namespace {

constexpr double kSecondsBeforeLeaving = 0.5;

}  // namespace

void ContactUsTip::Open() {
  OnClick(copyWechat_, Bind(this, &ContactUsTip::CopyWechat));
  OnClick(copyQQ_, Bind(this, &ContactUsTip::CopyQQ));
  OnClick(copyQQGroup_, Bind(this, &ContactUsTip::CopyQQGroup));
  object().SetActive(true);
  wechatText_->SetText(ConstantUtils::WechatServiceNumber());
  qqText_->SetText(ConstantUtils::QQServiceNumber());
  qqGroupText_->SetText(ConstantUtils::QQGroupNumber());
}

// The routine is created before Copy stores the text, so its body must not run until StartRoutine.
void ContactUsTip::CopyWechat() { Copy(ConstantUtils::WechatServiceNumber(), GotoWeChat()); }
void ContactUsTip::CopyQQ() { Copy(ConstantUtils::QQServiceNumber(), GotoQQ()); }
void ContactUsTip::CopyQQGroup() { Copy(ConstantUtils::QQGroupNumber(), GotoQQGroup()); }

void ContactUsTip::Copy(const std::string& contact, Routine goToApp) {
  // Kept in a field because CopyAndTell reads it there once the routine runs.
  copyStr_ = contact;
  StopAllRoutines();  // After two quick taps, only the app of the second opens.
  StartRoutine(std::move(goToApp));
}

Routine ContactUsTip::GotoWeChat() {
  co_yield CopyAndTell(ThirdPartySdkManager::Instance().IsWechatInstalled(), text::kWechatContactCopied);
  NativeMarketTools::Instance().Go2Wechat();
}

Routine ContactUsTip::GotoQQ() {
  co_yield CopyAndTell(ThirdPartySdkManager::Instance().IsQQInstalled(), text::kQqContactCopied);
  NativeMarketTools::Instance().GotoQQ();
}

Routine ContactUsTip::GotoQQGroup() {
  co_yield CopyAndTell(ThirdPartySdkManager::Instance().IsQQInstalled(), text::kQqGroupCopied);
  NativeMarketTools::Instance().GotoQQ();
}

Routine ContactUsTip::CopyAndTell(bool isAppInstalled, const char* tip) {
  ThirdPartySdkManager::Instance().CopyToClipboard(copyStr_);
  // Without the app the text is copied all the same, and only this notice is left out.
  if (isAppInstalled) tips::Notice(tip);
  co_yield Wait::Seconds(kSecondsBeforeLeaving);
}
