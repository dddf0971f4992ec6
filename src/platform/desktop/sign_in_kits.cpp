// Simulated sign-in. Each installation has one made-up account with each vendor, so it can sign in again.
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_kits.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/sign_in_with_apple.h"
#include "platform/third_party_sdk_manager.h"
#include "text/platform.h"
#include "util/misc_utils.h"

namespace {

using engine::HostCall, engine::HostValue;
using Outcome = SimulatedDialog::Outcome;

constexpr const char* kNickName = "Traveller";

// The hash depends only on the kind and the device id, so the same device gets the same account
// each time. The kind keeps the ids apart: "wechat" and "union" give one player two different
// ones.
std::string AccountId(const char* kind) { return MiscUtils::GetSha1Hash(kind + engine::Device::UniqueId()); }

// Cancelling and failing both give an empty text, so the game cannot tell them apart; `QqAnswer`
// does the same.
std::string WechatAnswer(Outcome outcome) {
  if (outcome != Outcome::Succeed) return "";
  return Json{
      {"nickname", kNickName}, {"openid", AccountId("wechat")}, {"unionid", AccountId("union")}, {"sex", "0"}}
      .dump();
}

std::string QqAnswer(Outcome outcome) {
  if (outcome != Outcome::Succeed) return "";
  return Json{{"nickname", kNickName}, {"openid", AccountId("qq")}, {"sex", ""}}.dump();
}

std::string AppleAnswer(Outcome outcome) {
  if (outcome == Outcome::Succeed)
    return Json{{"userId", AccountId("apple")}, {"displayName", kNickName}}.dump();
  // Unlike the other two, this answer is JSON even without an account, and its `error` tells
  // cancelling from failing.
  const int error = outcome == Outcome::Cancel ? AppleSignInResult::kCancelled : AppleSignInResult::kFailed;
  return Json{{"error", error}}.dump();
}

// Builds the handler for one vendor's login. The handler returns null at once, and `answer` turns
// the outcome into the callback's text when the dialog ends.
DesktopHost::Handler SignIn(const SimulatedDialog::App& app, const char* method,
                            std::string (*answer)(Outcome)) {
  // Copies the `App` and the two pointers, as the handler outlives this call. `method` must
  // therefore point to text that lasts, such as a literal.
  return [=](const HostCall&) {
    SimulatedDialog::Ask(app, text::kSimulatedSignIn, text::kSimulatedSignInNote,
                         Unowned([=](Outcome outcome) {
                           engine::HostBridge::Answer(ThirdPartySdkManager::kName, method, answer(outcome));
                         }));
    return HostValue();
  };
}

}  // namespace

void ServeSignInKits(DesktopHost& host) {
  // Registration and the installed check both succeed, so neither tells the game that the vendor's
  // app is missing.
  host.ServeValue(host_class::WechatTool(), "RegisterToWechat", true);
  host.ServeValue(host_class::WechatTool(), "IsWechatInstalled", true);
  host.ServeValue(host_class::QQTool(), "RegisterToQQ", true);
  host.ServeValue(host_class::QQTool(), "IsQQInstalled", true);
  host.Serve(host_class::WechatLogin(), "LoginWeChat",
             SignIn(SimulatedDialog::kWechat, "WechatLoginCallback", WechatAnswer));
  host.Serve(host_class::QQLogin(), "LoginQQ", SignIn(SimulatedDialog::kQq, "QQLoginCallback", QqAnswer));
  // The callback's name comes from `SignInWithApple`, so both sides of the bridge use the same
  // one.
  host.Serve(host_class::AppleSignIn(), "Login",
             SignIn(SimulatedDialog::kApple, SignInWithApple::kAnswerMethod, AppleAnswer));
}
