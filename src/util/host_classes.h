// The names of the host's classes, shared by the bridges that call them and the desktop host that serves
// them.
#pragma once

#include <string>

#include "util/constant_utils.h"

namespace host_class {

/// A class of the app's own host module.
inline std::string InApp(const char* suffix) { return ConstantUtils::TUMOPackageName() + suffix; }

// A function rather than a constant, because the application identifier is asked for at run time.
// With "com.example.app" this gives "com.example.app.Tool".
inline std::string Tool() { return InApp(".Tool"); }
// InApp joins the two parts as they are, so each suffix has to bring its own leading dot.
inline std::string SplashPresenter() { return InApp(".ads.SplashPresenter"); }

inline std::string WechatTool() { return InApp(".wechat.WechatTool"); }
inline std::string WechatLogin() { return InApp(".wechat.WechatLogin"); }
inline std::string WechatPay() { return InApp(".wechat.WechatPay"); }
inline std::string WechatShareUtil() { return InApp(".wechat.WechatShareUtil"); }
inline std::string QQTool() { return InApp(".qq.QQTool"); }
inline std::string QQLogin() { return InApp(".qq.QQLogin"); }
inline std::string QQShareUtil() { return InApp(".qq.QQShareUtil"); }
inline std::string AliPay() { return InApp(".alipay.AliPay"); }
inline std::string AppleSignIn() { return InApp(".apple.SignIn"); }

// A misspelt suffix still compiles, and shows only when the class is looked up by name.
inline std::string Market() { return InApp(".MarketTool"); }
inline std::string Permissions() { return InApp(".PermissionManager"); }
inline std::string Photos() { return InApp(".photos.CusAvatar"); }
inline std::string Contacts() { return InApp(".contact.ContactTools"); }
inline std::string Music() { return InApp(".MyMusicTool"); }
inline std::string Bars() { return InApp(".NewBarTools"); }
inline std::string Vibration() { return InApp(".ShockTools"); }
inline std::string Notifications() { return InApp(".LocalNotifications"); }

// Full names from here on: they don't depend on the application identifier, so they can be
// constants.
inline constexpr const char* kPlayer = "org.pelmora.engine.Player";
inline constexpr const char* kBitmapTools = "com.pekt.BitmapTools";
inline constexpr const char* kActivity = "android.app.Activity";
// The $ is how Java's binary names join a nested class to its outer one: this is Secure inside
// Settings. With a dot, a lookup by name would fail.
inline constexpr const char* kSecureSettings = "android.provider.Settings$Secure";

}  // namespace host_class
