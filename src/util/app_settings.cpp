/*
 * Reads a JSON file into the settings and refuses whatever does not fit them. The described member
 * lists serve as the schema: `Read` walks the JSON, finds each key among the members of its group
 * and recurses into nested groups. `Load` then checks the key and trims the addresses, and its
 * result takes effect for the app only once it is passed to `Use`.
 */
#include "util/app_settings.h"

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/shared.h"
#include "engine/signature.h"
#include "engine/storage/files.h"
#include "engine/web/web_request.h"

// A member missing from these lists is refused in the file as unknown, and `ForEachSetting` passes
// it over. For `Servers`, that means it is neither trimmed by `Load` nor changed by `SetServer`.
BOOST_DESCRIBE_STRUCT(AppSettings::Servers, (),
                      (gate, status, content, onlineTestGate, secondOnlineTestGate, localTestGate,
                       secondLocalTestGate, iosTestGate, testStatus))
BOOST_DESCRIBE_STRUCT(AppSettings::Storage, (), (endpoint, publicUrl, accessKeyId, accessKeySecret))
BOOST_DESCRIBE_STRUCT(AppSettings::Maps, (), (url, accessKey))
BOOST_DESCRIBE_STRUCT(AppSettings::Kits, (), (wechatAppId, wechatAppSecret, qqAppId))
BOOST_DESCRIBE_STRUCT(AppSettings::Product, (),
                      (webSite, shareLandingPage, skuPrefix, appStoreId, siblingWebSite, siblingPackageName,
                       siblingAppStoreId, qqServiceNumber, qqGroupNumber, wechatServiceNumber))
BOOST_DESCRIBE_STRUCT(AppSettings::AdSlots, (), (splash, banner, rewarded))
BOOST_DESCRIBE_STRUCT(AppSettings::AdNetwork, (), (appId, normal, newUser))
BOOST_DESCRIBE_STRUCT(AppSettings::Ads, (), (csj, tencent, baidu))
BOOST_DESCRIBE_STRUCT(AppSettings, (),
                      (isDebugLog, isLocalVersion, isNeverSleep, isShowAnswer, serverUrl, servers, storage,
                       maps, kits, product, ads, rsaPublicKey, hotFixPublicKey))

namespace {

using nlohmann::json;

template <class Group, class Visit>
void ForEachSetting(Group& group, Visit visit) {
  boost::mp11::mp_for_each<boost::describe::describe_members<Group, boost::describe::mod_public>>(
      [&](auto member) { visit(member.name, group.*member.pointer); });
}

void Require(bool holds, const std::string& name, std::string_view what) {
  if (!holds) throw SettingsError(fmt::format("{} must be {}", name, what));
}

// The member's type picks the branch. Whatever is not a bool, an int or a string counts as a
// group, so a member of another plain type needs a branch of its own.
template <class T>
void Read(const json& value, const std::string& name, T& setting) {
  if constexpr (std::is_same_v<T, bool>) {
    Require(value.is_boolean(), name, "true or false");
    value.get_to(setting);
  } else if constexpr (std::is_same_v<T, int>) {
    // The comparison catches numbers that do not fit an int: 4294967297 would be cut to 1, which
    // differs from it. A value such as 1.0 is no integer to the parser and is refused too.
    Require(value.is_number_integer() && value == value.get<int>(), name, "a whole number");
    value.get_to(setting);
  } else if constexpr (std::is_same_v<T, std::string>) {
    Require(value.is_string(), name, "a text in quotes");
    value.get_to(setting);
  } else {
    Require(value.is_object(), name.empty() ? "the file" : name, "an object");
    for (const auto& item : value.items()) {
      // The name grows with the depth, as in "ads.csj.appId", and is empty only for the whole
      // file.
      const std::string path = name.empty() ? item.key() : name + "." + item.key();
      bool known = false;
      ForEachSetting(setting, [&](const char* key, auto& member) {
        if (item.key() != key) return;
        known = true;
        // Only members that the file names are written; the others keep what they had.
        Read(item.value(), path, member);
      });
      if (!known) throw SettingsError("there is no setting " + path);
    }
  }
}

std::string BaseAddress(const std::string& name, std::string url) {
  while (url.ends_with('/')) url.pop_back();
  Require(url.starts_with("http://") || url.starts_with("https://"), name, "an http:// or https:// address");
  return url;
}

json ParseFile(const std::filesystem::path& file) {
  const std::optional<std::string> text = engine::ReadFile(file);
  if (!text) throw SettingsError("it cannot be read");
  try {
    return json::parse(*text);
  } catch (const json::parse_error& error) {
    // The parser's own message quotes the text, which may be a secret.
    const auto line = 1 + std::ranges::count(text->substr(0, error.byte - 1), '\n');
    throw SettingsError(fmt::format("line {} is not valid JSON", line));
  } catch (const json::out_of_range&) {
    throw SettingsError("a number is too large");
  }
}

}  // namespace

const AppSettings& AppSettings::Current() { return engine::Shared<AppSettings>(); }

void AppSettings::Use(AppSettings settings) {
  // Must come before the move, which may leave `settings` without its address.
  engine::Device::SetServerIsLocal(engine::IsLoopbackUrl(settings.servers.gate));
  engine::Shared<AppSettings>() = std::move(settings);
}

// The handler covers the whole body and puts the file's name before every settings error, so the
// helpers need not know it. Work is done on the parameter `onto`, never on the running settings.
AppSettings AppSettings::Load(const std::filesystem::path& file, AppSettings onto) try {
  AppSettings settings = std::move(onto);
  Read(ParseFile(file), "", settings);
  Require(settings.hotFixPublicKey.empty() || engine::IsPublicKey(settings.hotFixPublicKey),
          "hotFixPublicKey", "the Base64 of an Ed25519 public key");
  ForEachSetting(settings.servers,
                 [](const std::string& key, std::string& url) { url = BaseAddress("servers." + key, url); });
  settings.storage.endpoint = BaseAddress("storage.endpoint", settings.storage.endpoint);
  settings.maps.url = BaseAddress("maps.url", settings.maps.url);
  // Empty has a meaning of its own here, and `BaseAddress` would refuse it.
  if (std::string& url = settings.storage.publicUrl; !url.empty())
    url = BaseAddress("storage.publicUrl", url);
  return settings;
} catch (const SettingsError& error) {
  throw SettingsError(fmt::format("{}: {}", file.string(), error.what()));
}

AppSettings AppSettings::Load(const std::filesystem::path& file) { return Load(file, AppSettings()); }

void AppSettings::SetServer(const std::string& url) {
  // Checked before anything is assigned, so a refused address leaves all settings as they were.
  const std::string base = BaseAddress("the server", url);
  ForEachSetting(servers, [&](const char*, std::string& address) { address = base; });
  // The storage keys of a deployment must not follow the game to some other server.
  if (storage.endpoint == kLocalServer) storage.endpoint = base;
}
