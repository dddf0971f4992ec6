// The bridge's sign-ins: WeChat, QQ and Apple.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/masked.h"
#include "platform/sign_in_with_apple.h"
#include "platform/third_party_sdk_manager.h"
#include "util/json_extension.h"
#include "util/log_utils.h"

namespace {

using engine::HostClass;

/// False when the host has no such sign-in.
template <class... Args>
bool StartSignIn(const std::string& className, const char* method, Args... args) {
  try {
    HostClass(className).CallStatic(method, args...);
    return true;
  } catch (const engine::HostError& error) {
    engine::LogWarning(error.what());
    return false;
  }
}

/// Logs a kit's answer, and passes it on to whoever waits for it: the empty result for one that names no
/// account.
void Answer(Callback<const std::string&>& awaiting, const char* heading, const std::string& text) {
  const Json answer = JsonExtension::Parse(text);
  const auto field = [&](const char* key) { return JsonExtension::TryGetString(answer, key); };
  const bool namesAccount = !field("openid").empty();
  LogUtils::Log(fmt::format("{}nickname={} sex={} openid={} unionid={}", heading, field("nickname"),
                            field("sex"), Masked(field("openid")), Masked(field("unionid"))));

  const Callback<const std::string&> then = std::exchange(awaiting, nullptr);
  if (!then) return engine::LogWarning("a kit answered a sign-in that nobody waits for");
  if (!namesAccount && !text.empty()) engine::LogWarning("a sign-in kit's answer names no account");
  then(namesAccount ? text : "");
}

}  // namespace

void ThirdPartySdkManager::ListenToSignInKits() {
  Listen("WechatLoginCallback", Bind(this, &ThirdPartySdkManager::WechatLoginCallback));
  Listen("QQLoginCallback", Bind(this, &ThirdPartySdkManager::QQLoginCallback));
}

void ThirdPartySdkManager::WechatLogin(Callback<const std::string&> then) {
  wechatAnswer_ = std::move(then);
  if (!StartSignIn(host_class::WechatLogin(), "LoginWeChat", std::string("app_wechat")))
    WechatLoginCallback("");
}

void ThirdPartySdkManager::QQLogin(Callback<const std::string&> then) {
  qqAnswer_ = std::move(then);
  if (!isRegisterToQQ_ || !StartSignIn(host_class::QQLogin(), "LoginQQ")) QQLoginCallback("");
}

void ThirdPartySdkManager::LoginWithApple(Callback<const AppleSignInResult&> then) {
  object().GetOrAdd<SignInWithApple>()->Login(Bind(this, [then](const AppleSignInResult& args) {
    LogAppleAnswer(args);
    then(args);
  }));
}

void ThirdPartySdkManager::WechatLoginCallback(const std::string& callBackInfo) {
  Answer(wechatAnswer_, "~~~~~~~~~~~~微信登录回调入口：", callBackInfo);
}

void ThirdPartySdkManager::QQLoginCallback(const std::string& callBackInfo) {
  Answer(qqAnswer_, "~~~~~~~~~~~~qq登录回调：", callBackInfo);
}

void ThirdPartySdkManager::LogAppleAnswer(const AppleSignInResult& args) {
  const AppleSignInResult::UserInfo& user = args.userInfo;
  for (const std::string& value :
       {Masked(user.userId), user.displayName, user.email, std::to_string(user.userDetectionStatus),
        std::to_string(args.error), std::to_string(args.credentialState)}) {
    LogUtils::Log("-----我是苹果登陆信息------|" + value);
  }
}
