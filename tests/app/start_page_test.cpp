/*
 * Drives the game's start through its status, version and resource checks and the sign-in to the
 * hub, and checks what the player is shown when a step goes wrong. A test arms faults on
 * traffic(), writes files into the server's or the player's folders, or points settings at a
 * WebStub of its own. That has to happen before launch() or restart(), whose requests are meant to
 * meet it. The test then steps the game, reads the tip or page that came up, and taps a button to
 * go on or to quit.
 */
#include "app/start_page.h"

#include <nlohmann/json.hpp>

#include "account/user_info_model.h"
#include "engine/assets/picture.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "engine/web/web_request.h"
#include "framework/bundle_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "support/game.h"
#include "support/resident.h"
#include "support/web_stub.h"
#include "text/common.h"
#include "text/start.h"
#include "util/constant_utils.h"
#include "util/misc_utils.h"

namespace {

using engine::Device, engine::Reachability, engine::SettingsStore, engine::WriteFile;

struct StartUp : GameTest {
  // Stored before a test starts the game, so that its start does not count as a first run, which
  // is told by the key's absence.
  StartUp() { SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0); }

  // Half a second is all the time the start gets to reach its tip. Faults have to be armed before
  // the call, as the restart sends the requests that use them up.
  std::string TipAfterRestart() {
    restart();
    runFor(0.5);
    return tipText();
  }
};

TEST_F(StartUp, ABadAnswerToAnyCheckOffersToGoOnUnchecked) {
  constexpr auto kAppInfo = protocol::REQUEST_APP_INFO_C2S;
  // Each entry arms one fault, so each restart in the loop meets exactly one: a failed request, an
  // empty body, a status of 0, a status of 1 without the result that should go with it, then an
  // error code and garbled bytes for the app info.
  const std::function<void()> faults[] = {
      [this] { traffic().FailNext(503, "/status"); },
      [this] { traffic().AnswerNext("", "/status"); },
      [this] { traffic().AnswerNext(R"({"status": 0})", "/status"); },
      [this] { traffic().AnswerNext(R"({"status": 1})", "/status"); },
      [this] { traffic().FailNext(protocol::ERROR_NORMAL, kAppInfo); },
      [this] { traffic().GarbleNext(kAppInfo); },
  };
  for (const auto& fault : faults) {
    fault();
    // The distance from the array's start is the entry's index, so a failure on the empty body
    // prints 1. It needs the loop variable to be a reference into the array.
    EXPECT_EQ(TipAfterRestart(), Translate(text::kCheckFailed)) << &fault - faults;
  }
  // One error in all is expected after the six faulty starts, not one for each.
  EXPECT_EQ(takeErrors().size(), 1u);
  screenshot("start_check_failed");
  tap("ChooseTip/btnSure");
  waitForHub();
}

TEST_F(StartUp, AMaintenanceNoticeIsShownInOrderAndEndsInQuitting) {
  WriteFile(serverFolder() / "objects/banner.png",
            engine::Picture({100, 50}, {31, 181, 168, 255}).EncodePng());
  // Types come both as the number 1 and as the strings "2" and "3", and the status and the running
  // flag below are strings too, so the reader has to accept either form. The notice itself travels
  // as JSON text inside the JSON answer, hence dump().
  const Json notice = {{{"type", 1}, {"value", "服务器正在维护，预计一小时后恢复。感谢你的耐心等待！"}},
                       {{"type", "2"}, {"value", server().Url() + "/corvane/banner.png"}},
                       {{"type", "3"}, {"value", "skipped"}}};
  const Json status = {{"status", "1"},
                       {"result", {{"android", {{"running", "False"}, {"notice", notice.dump()}}}}}};
  traffic().AnswerNext(status.dump(), "/status");
  launch();
  const Ref<SceneObject> content = waitFor("updatePnl/content");
  screenshot("start_maintenance");
  ASSERT_EQ(content->childCount(), 2);
  // Only the width of the text is fixed; its height follows from the layout.
  EXPECT_FLOAT_EQ(content->child(0)->rect().size().x, 720);
  // The banner is widened to the column and keeps its shape: 100 x 50 times 7.2 gives 720 x 360.
  EXPECT_EQ(content->child(1)->rect().size(), Vec2(720, 360));
  EXPECT_TRUE(content->child(1)->Get<Image>()->sprite());
  tap("updatePnl/btnClose");
  EXPECT_TRUE(engine().quitting());
}

// Laid out, a byte of a notice's text took some hundreds in memory.
TEST_F(StartUp, AHugeNoticeIsCutWithAWordAndAStatusBeyondItsBoundIsRefused) {
  // The phrase is four characters of three bytes in UTF-8, so 262,144 repeats make exactly 3 MiB.
  // A cut at a fixed number of bytes could fall inside a character.
  std::string paragraph;
  while (paragraph.size() < (3 << 20)) paragraph += "维护中，";
  const Json notice = {{{"type", 1}, {"value", "短"}},
                       {{"type", 1}, {"value", paragraph}},
                       {{"type", 1}, {"value", "never shown"}}};
  const std::string answer =
      Json({{"status", "1"}, {"result", {{"android", {{"running", "False"}, {"notice", notice.dump()}}}}}})
          .dump();
  enum class Answer { Running, Notice, Endless };
  // The stub's handler runs on a server thread while the test changes this, hence the atomic.
  // Declared before the stub, it also outlives the handler that refers to it.
  std::atomic<Answer> next = Answer::Running;
  WebStub status;
  status.Post("/status/server/status", [&](const httplib::Request&, httplib::Response& out) {
    if (next == Answer::Running) {
      return out.set_content(R"({"status": 1, "result": {"android": {"running": true}}})",
                             "application/json");
    }
    if (next == Answer::Notice) return out.set_content(answer, "application/json");
    // A chunked answer declares no length, so the game can't refuse it up front and has to stop
    // reading at its own bound. The spaces would go on for 10 GiB.
    out.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
      const std::string spaces(64 << 10, ' ');
      return offset < (size_t{10} << 30) && sink.write(spaces.data(), spaces.size());
    });
  });
  settings.servers.status = status.url("");

  launch();
  runFor(1);
  next = Answer::Notice;
  // Watching begins after one healthy launch, so what that launch loaded is not counted as a rise.
  const ResidentWatch watch;
  restart();
  const Ref<SceneObject> content = waitFor("updatePnl/content");
  // The short text and the cut paragraph: the cut ends the notice, and the third entry gets no
  // child.
  ASSERT_EQ(content->childCount(), 2);
  const std::string& shown = content->child(1)->Get<Text>()->text();
  // 4 KiB of the paragraph may stay, and 200 bytes are left for the closing words.
  EXPECT_LE(shown.size(), (4 << 10) + 200);
  EXPECT_TRUE(shown.starts_with("维护中，维护中，"));
  EXPECT_TRUE(shown.ends_with(Translate(text::kNoticeCut)));
  screenshot("start_notice_cut");
  EXPECT_LE(watch.rise(), 192);  // A restart's own. Uncut, the notice took more than a GiB.
  RecordProperty("notice_MiB", fmt::format("{:.0f} peak, {:.0f} rise", watch.peak(), watch.rise()));

  next = Answer::Endless;
  const ResidentWatch statusWatch;
  EXPECT_EQ(TipAfterRestart(), Translate(text::kCheckFailed));
  EXPECT_LE(statusWatch.rise(), 128);
  RecordProperty("status_MiB",
                 fmt::format("{:.0f} peak, {:.0f} rise", statusWatch.peak(), statusWatch.rise()));
}

// A few hundred bytes of PNG can declare a picture of 64 MiB, and a notice of a few KiB can list hundreds.
TEST_F(StartUp, ANoticeShowsAFewPicturesOfAScreensSizeAtMost) {
  const std::string small = engine::Picture({40, 20}, {200, 0, 0, 255}).EncodePng();
  const std::string huge = engine::Picture({4096, 4096}).EncodePng();
  // Makes sure that the picture is small as a download, so that a bound on the bytes received
  // would not be what stops it.
  ASSERT_LT(huge.size(), 1u << 20);
  std::atomic<int> asked = 0;
  WebStub status;
  status.Get("/small.png", [&](const httplib::Request&, httplib::Response& out) {
    ++asked;
    out.set_content(small, "image/png");
  });
  status.Get("/huge.png", [&](const httplib::Request&, httplib::Response& out) {
    ++asked;
    out.set_content(huge, "image/png");
  });
  Json notice = {{{"type", 1}, {"value", "维护中"}}, {{"type", 2}, {"value", status.url("/small.png")}}};
  for (int picture = 0; picture < 12; ++picture)
    notice.push_back({{"type", 2}, {"value", status.url("/huge.png")}});
  const std::string answer =
      Json({{"status", "1"}, {"result", {{"android", {{"running", "False"}, {"notice", notice.dump()}}}}}})
          .dump();
  std::atomic<bool> isDown = false;
  status.Post("/status/server/status", [&](const httplib::Request&, httplib::Response& out) {
    if (!isDown)
      return out.set_content(R"({"status": 1, "result": {"android": {"running": true}}})",
                             "application/json");
    out.set_content(answer, "application/json");
  });
  settings.servers.status = status.url("");

  launch();
  runFor(1);
  isDown = true;
  const ResidentWatch watch;
  restart();
  const Ref<SceneObject> content = waitFor("updatePnl/content");
  runFor(1);
  // Pictures arrive after the notice is up. The second before this lets their requests begin, the
  // wait lets them end, and the second after it lets the game take up the results, so the memory
  // and the counts below are final.
  ASSERT_TRUE(engine::WebWork::WaitForAll(std::chrono::seconds(30)));
  runFor(1);
  EXPECT_LE(watch.rise(), 192);  // A start's own. Unbounded, the pictures took more than a GiB.
  RecordProperty("notice_pictures_MiB", fmt::format("{:.0f} peak, {:.0f} rise", watch.peak(), watch.rise()));
  // Of the 13 pictures listed, the small one and three huge ones are asked for; the other nine
  // cost no request.
  EXPECT_EQ(asked, 4);
  std::vector<Ref<Image>> shown;
  for (const Ref<Image>& image : content->GetAllInChildren<Image>()) {
    // An image whose picture was refused has no sprite, so the sprite tells which were really
    // shown.
    if (image->sprite()) shown.push_back(image);
  }
  screenshot("start_notice_pictures");
  ASSERT_EQ(shown.size(), 1u) << "only the small picture";
  EXPECT_EQ(shown.front()->sprite()->size(), Vec2(40, 20));
  EXPECT_EQ(content->child(content->childCount() - 1)->Get<Text>()->text(), Translate(text::kNoticeCut));
}

TEST_F(StartUp, AMalformedManifestDeletesNothingAndCanBeTriedAgain) {
  const auto download = GlobalVariableUtils::AssetBundleFolderPath() / "unlisted";
  WriteFile(download, "bytes");
  traffic().FailNext(404, "Desktop/Bundle.txt");
  // The first manifest is not found and the second has no list of files. Read as an empty list, it
  // would make each download unlisted and so due for deletion.
  traffic().AnswerNext(R"({"version": "1.0.9"})", "Common/Bundle.txt");
  EXPECT_EQ(TipAfterRestart(), Translate(text::kResourcesUnreachable));
  EXPECT_TRUE(std::filesystem::exists(download));
  // Both faults are used up by now, so the retry gets a proper manifest, and the unlisted file
  // goes.
  tap("AlertTip/btnSure");
  waitForHub();
  EXPECT_FALSE(std::filesystem::exists(download));
}

TEST_F(StartUp, OnlyAWellFormedResourceVersionIsRecorded) {
  traffic().AnswerNext(R"({"version": "1.0.7", "files": []})", "Bundle.txt");
  signIn();
  // In turn: nothing, too few parts, a letter, an empty part, too many parts, a negative part, and
  // one beyond 32 bits. After each, the stored 1.0.7 has to stand.
  for (const char* version : {"", "1.0", "1.0.x", "1..8", "1.0.8.1", "1.0.-8", "1.0.99999999999"}) {
    StartPage::SaveVersionInfo(version);
    EXPECT_EQ(SettingsStore::GetString(ConstantUtils::VersionKey), "1.0.7") << version;
  }
}

TEST_F(StartUp, OnlyAVersionAboveTheInstalledPackagesAsksForANewOne) {
  for (const auto& [version, isDue] :
       {std::pair("1.2.4", true), {"1.3.0", true}, {"1.2.3", false}, {"1.2.0", false}, {"1.1.9", false}}) {
    // Set again in each round, since a start can record the version of the resources it found.
    // Versions compare from the first part on: 1.3.0 is above 1.2.3 although it ends in 0, and
    // 1.1.9 is below it although it ends in 9.
    SettingsStore::SetString(ConstantUtils::VersionKey, "1.2.3");
    WriteFile(serverFolder() / "content/app.json",
              Json({{"version", version}, {"size", 3}, {"forceUpdate", true}}).dump());
    EXPECT_EQ(TipAfterRestart() == Translate(text::kNewVersionFound, version), isDue) << version;
  }
}

TEST_F(StartUp, AFailedLoginOffersRetryOrQuit) {
  traffic().FailNext(500, protocol::REQUEST_LOGIN_C2S);
  // The 500 alone brings up the question. The retry then meets both expired tokens, because an
  // expired token makes the game sign in once more by itself: one request and then two make the
  // three counted below. The second retry finds no fault left.
  traffic().FailNext(protocol::ERROR_LOGIN_TOKEN_EXPIRED, protocol::REQUEST_LOGIN_C2S);
  traffic().FailNext(protocol::ERROR_LOGIN_TOKEN_EXPIRED, protocol::REQUEST_LOGIN_C2S);
  EXPECT_EQ(TipAfterRestart(), Translate(text::kSignInFailed));
  screenshot("start_login_failed");
  tap("ChooseTip/btnSure");
  runFor(0.5);
  EXPECT_EQ(received(protocol::REQUEST_LOGIN_C2S).size(), 3u);
  tap("ChooseTip/btnSure");
  waitForHub();

  traffic().FailNext(500, protocol::REQUEST_LOGIN_C2S);
  restart();
  tap("ChooseTip/btnCancel");
  EXPECT_TRUE(engine().quitting());
}

TEST_F(StartUp, WhenTheNetworkReturnsThePendingStepRunsAgain) {
  Device::SetReachability(Reachability::None);
  launch();
  runFor(0.5);
  EXPECT_EQ(tipText(), Translate(text::kNoNetwork));

  Device::SetReachability(Reachability::LocalNetwork);
  // A stored version shows that the resource step is over. Cutting the network at that moment
  // leaves sign-in as the pending step.
  runUntil([] { return SettingsStore::HasKey(ConstantUtils::VersionKey); });
  Device::SetReachability(Reachability::None);
  runFor(0.5);
  EXPECT_EQ(tipText(), Translate(text::kNoNetwork));
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());

  Device::SetReachability(Reachability::Carrier);
  waitForHub();
  EXPECT_FALSE(engine().quitting());
}

TEST_F(StartUp, AQuestionThatAnotherTipPushedAsideIsNotWaitedForInVain) {
  traffic().FailNext(503, "/status");
  EXPECT_EQ(TipAfterRestart(), Translate(text::kCheckFailed));
  tips::Alert({text::kNetworkTrouble});
  // The question's own buttons are never tapped. Had the start gone on waiting for them, the hub
  // would not come.
  tap("AlertTip/btnSure");
  waitForHub();
}

TEST_F(StartUp, ALocalVersionChecksNeitherPackageNorResourcesAndKeepsOnlyPartialPackages) {
  const auto packages = GlobalVariableUtils::ApkFolderPath();
  WriteFile(packages / "old.apk", "");
  // A partial package is kept because a later download can resume from it.
  WriteFile(packages / "new.apk.temp", "");
  settings.isLocalVersion = true;
  signIn();
  EXPECT_THAT(received(protocol::REQUEST_APP_INFO_C2S), testing::IsEmpty());
  EXPECT_TRUE(traffic().Received("Bundle.txt").empty());
  EXPECT_FALSE(std::filesystem::exists(packages / "old.apk"));
  EXPECT_TRUE(std::filesystem::exists(packages / "new.apk.temp"));
}

TEST_F(StartUp, AGuestWhoseIdAndThenTokenAreDamagedKeepsTheAccount) {
  signIn();
  const std::string userId = UserInfoModel::Instance().UserId();
  for (const char* damaged : {"device-id", "protected/token.sealed"}) {
    // The escape ends before the g, which is no hex digit. The byte 0xFF occurs in no valid UTF-8
    // text.
    WriteFile(dataFolder() / damaged, "\xFFgarbled");
    restart();
    waitForHub();
    EXPECT_EQ(UserInfoModel::Instance().UserId(), userId) << damaged;
  }
  // With the token unreadable, the last start had to sign in as a guest again, and still got the
  // same account.
  EXPECT_EQ(received(protocol::REQUEST_LOGIN_C2S).back().requestlogin().logintype(),
            protocol::LOGIN_BY_GUEST);
}

}  // namespace
