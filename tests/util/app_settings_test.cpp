/*
 * Loads settings from small JSON texts and checks both what a file may change and how a faulty one
 * is reported. Load() writes the text to a temporary folder and reads it back on top of the
 * settings it is given, so calls can be chained to show that one file builds on another. Faults
 * come out as SettingsError.
 */
#include "util/app_settings.h"

#include <gmock/gmock.h>

#include "engine/signature.h"
#include "engine/storage/files.h"
#include "support/temporary_folder.h"

namespace {

// The folder need only last until the load returns, as the file is read in that call. The fixed
// name mine.json is what the fault messages are matched against.
AppSettings Load(const std::string& text, AppSettings onto = {}) {
  const TemporaryFolder folder;
  engine::WriteFile(folder.path() / "mine.json", text);
  return AppSettings::Load(folder.path() / "mine.json", std::move(onto));
}

TEST(AppSettings, AFileChangesOnlyWhatItNames) {
  AppSettings settings = Load(
      R"({"serverUrl": 3, "servers": {"gate": "https://a.example/"}, "ads": {"baidu": {"newUser": {"banner": "7"}}}})");
  // The trailing slash of an address is dropped, and values beside a named one, at any depth, keep
  // their defaults.
  EXPECT_EQ(settings.serverUrl, 3);
  EXPECT_EQ(settings.servers.gate, "https://a.example");
  EXPECT_EQ(settings.servers.status, "http://127.0.0.1:37111");
  EXPECT_EQ(settings.ads.baidu.newUser.banner, "7");
  EXPECT_EQ(settings.ads.baidu.newUser.splash, AppSettings().ads.baidu.newUser.splash);

  // The key is generated because a made-up text would be refused, as the last case of the next
  // test shows.
  const std::string key = engine::MakeSigningKeys().publicKey;
  // Loading onto the earlier settings keeps gate, which this second file does not name.
  settings = Load(fmt::format(R"({{"serverUrl": 4, "hotFixPublicKey": "{}"}})", key), settings);
  EXPECT_EQ(settings.serverUrl, 4);
  EXPECT_EQ(settings.hotFixPublicKey, key);
  EXPECT_EQ(settings.servers.gate, "https://a.example");

  settings.SetServer("http://127.0.0.1:9/");
  EXPECT_THAT((std::array{settings.servers.gate, settings.servers.content, settings.servers.testStatus,
                          settings.storage.endpoint}),
              testing::Each("http://127.0.0.1:9"));
}

TEST(AppSettings, ABadFileIsNamedWithItsFaultAndNoSecret) {
  // In the first case the text breaks off inside the secret itself. 4294967297 is 2^32 + 1, which
  // would pass as 1 if it were cut to 32 bits before the check.
  const std::pair<const char*, const char*> cases[] = {
      {"{\n\"maps\": {\"accessKey\": \"hush", "line 2 is not valid JSON"},
      {"", "line 1 is not valid JSON"},
      {"[]", "the file must be an object"},
      {R"({"maps": {"acessKey": "hush"}})", "there is no setting maps.acessKey"},
      {R"({"isDebugLog": "hush"})", "isDebugLog must be true or false"},
      {R"({"serverUrl": 4294967297})", "serverUrl must be a whole number"},
      {R"({"servers": {"gate": "hush"}})", "servers.gate must be an http:// or https:// address"},
      {R"({"hotFixPublicKey": "aGVsbG8="})", "hotFixPublicKey must be the Base64 of an Ed25519 public key"}};
  for (const auto& [text, fault] : cases) {
    // Nothing may stand between the file's name and the fault or after it, so a quoted value such
    // as hush would fail the match.
    EXPECT_THAT([&] { Load(text); }, testing::ThrowsMessage<SettingsError>(
                                         testing::EndsWith(std::string("/mine.json: ") + fault)));
  }
  EXPECT_THROW(AppSettings::Load("/no/such/file"), SettingsError);
}

}  // namespace
