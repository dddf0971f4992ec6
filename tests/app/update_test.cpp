/*
 * Checks how the game fetches, verifies and replaces its resource bundles and its own package, and
 * what it tells the player when that fails. The fixture writes offers into the content server's
 * folder, and the next start finds them there. Faults come from traffic(), from damage done to a
 * copy of the installed assets, or from a WebStub that stands in for the content server.
 * Downloads, settings and the record of requests last across restart(), so a test can follow a
 * repair over several starts and count what was fetched. Most tests end a step by waiting for a
 * tip or the hub, then compare files on disk.
 */
#include "text/update.h"

#include "app/download_manager.h"
#include "app/update_version_tip_node.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "net/net_work_config_utils.h"
#include "platform/desktop/desktop_host.h"
#include "support/temporary_folder.h"
#include "support/updates.h"
#include "support/web_stub.h"
#include "text/start.h"
#include "util/host_classes.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadFile, engine::WriteFile;
using testing::Contains, testing::HasSubstr;
using namespace std::string_literals;

// Compared character by character with what the bundle gives back, so its spacing counts.
constexpr const char* kNewMap = R"({"Row": 1, "Col": 2, "Data": []})";
/// What the game says when it is left without its texts.
constexpr const char* kDamagedInBothLanguages =
    "部分游戏文件已损坏，将在下次启动时重新下载。\n"
    "Some of the game's files are damaged. They are fetched again at the next start.";

class Update : public GameTest {
 protected:
  // Offers one bundle of data and one with a node, so that a test can check both a text read from
  // the new content and an object opened from it.
  void OfferNewContent() {
    OfferBundles(*this, "1.0.7",
                 {{"commonresources/config/level/1002", {{"1002.json", kNewMap}}},
                  {"uiresources/node/testnode",
                   {{"testnode.xml", R"(<TestNode name="x"><Object name="new"/></TestNode>)"}}}});
  }
  // The offer's size is in MiB: 1.5 means 1,572,864 bytes, a little more than Package() makes.
  // With a smaller figure the download would be stopped as larger than its offer. The file's name
  // on the server may differ, but the game stores the package under PackageFile() all the same.
  void OfferPackage(const std::string& version, bool forced,
                    const std::string& file = "pelmora_desktop.apk") {
    WriteFile(serverFolder() / "content/app.json",
              fmt::format(R"({{"version": "{}", "size": 1.5, "forceUpdate": {}}})", version, forced));
    WriteFile(serverFolder() / "content/apk" / version / file, Package(version));
  }
  // Numbered lines that carry the version make each stretch of the package different. Bytes
  // resumed at a wrong offset, or taken from another version, therefore show up in a comparison,
  // which a run of equal bytes would hide. Whole lines are added, so the size ends slightly above
  // 1,500,000.
  static std::string Package(const std::string& version) {
    std::string bytes;
    for (int i = 0; bytes.size() < 1500000; ++i) bytes += fmt::format("{} {}\n", version, i);
    return bytes;
  }
  static std::string Megabytes(int64_t bytes) {
    return fmt::format("{:.2f}", MiscUtils::GetMillionFromByte(bytes));
  }
  static fs::path PackageFile() { return GlobalVariableUtils::ApkFolderPath() / "pelmora_desktop.apk"; }
  // Waits for exactly this text, letting other tips pass. Unlike a fixed run time, it suits
  // downloads, whose length varies.
  void WaitForTip(const std::string& text) {
    runUntil([&] { return tipText() == text; });
  }
};

TEST_F(Update, ChangedBundlesAreFetchedCheckedAndUsed) {
  engine::SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0);
  OfferNewContent();
  // Each of the two bundles fails its first fetch in its own way: one arrives whole but with wrong
  // bytes, the other breaks off.
  traffic().GarbleNext("/1002");
  traffic().CutNext("/testnode");
  launch();
  WaitForTip(Translate(text::kRetryingDownloads));
  screenshot("update-resources");
  // Nothing of an unfinished update may appear among the bundles in use, or the game could run on
  // a mixture of old and new content.
  EXPECT_FALSE(fs::exists(GlobalVariableUtils::AssetBundleFolderPath() / "commonresources"));

  // Ended in mid-update, the next start finishes it.
  restart();
  waitForHub();
  EXPECT_FALSE(isShown("UpdateVersionNode"));
  EXPECT_EQ(MiscUtils::GetVersionName(), "1.0.7");
  EXPECT_EQ(BundleManager::Instance().GetCommonChildJson("1002", "Level"), kNewMap);
  NodeManager::OpenNode<TestNode>();
  EXPECT_TRUE(isShown("TestNode/new"));

  restart();
  waitForHub();
  // The garbled fetch and the good one. A third would mean that the last start fetched again what
  // it already held.
  EXPECT_EQ(traffic().Received("/1002").size(), 2);
}

TEST_F(Update, ADamagedInstalledBundleIsFetchedAgain) {
  signIn();
  const TemporaryFolder installed;
  // The damage is done to a copy, so the assets that other tests run on stay whole.
  fs::copy(engine().assetsFolder(), installed.path(), fs::copy_options::recursive);
  const fs::path bundles = installed.path() / "AssetBundle/Android";
  struct Damage {
    const char* bundle;
    /// Found in mid-game, or leaving the run without its texts, the damage ends the game with this word, and
    /// the next start has fetched it.
    std::string word;
  };
  // Looked up while the language table is still sound, as one of the rounds below damages it.
  const std::string damaged = Translate(text::kResourcesDamaged);
  // An empty word marks damage that the start finds and mends by itself, reaching the hub in the
  // same run. The first element names its type so that the braced ones after it can be read as
  // Damage too.
  for (const auto& [bundle, word] : {Damage{"uiresources/node/mainnode", damaged},
                                     {"uiresources/page/startpage", ""},
                                     {"font/sourcehansanscn_regular", ""},
                                     {"commonresources/config/languageconfig", kDamagedInBothLanguages},
                                     {"commonresources/config/countrylevelconfig", damaged}}) {
    const fs::path file = bundles / bundle;
    const std::string sound = *ReadFile(file);
    // Half a file still exists and can be opened, so the game has to notice that the content is
    // broken.
    fs::resize_file(file, sound.size() / 2);
    assetsFolder = installed.path();
    restart();
    if (!word.empty()) {
      WaitForTip(word);
      // Without the language table, the page beneath the tip holds text ids.
      if (word == damaged) screenshot("damaged-" + fs::path(bundle).filename().string());
      tap("AlertTip/btnSure");
      EXPECT_TRUE(engine().quitting()) << bundle;
      restart();
    }
    waitForHub();
    EXPECT_THAT(takeErrors(), Contains(HasSubstr(file.string()))) << bundle;
    // The repair goes to the folder of downloads, not over the installed file, and has to match
    // the sound bundle byte for byte.
    EXPECT_EQ(ReadFile(GlobalVariableUtils::AssetBundleFolderPath() / bundle), sound) << bundle;
    // Restored, so that the next round has just one damaged bundle.
    WriteFile(file, sound);
  }
  restart();
  waitForHub();
  EXPECT_THAT(BundleManager::DamagedBundles(), testing::IsEmpty());

  // Without the start page and without the content server, the player is told, and the next start mends it.
  const std::string startPage = *ReadFile(bundles / "uiresources/page/startpage");
  fs::resize_file(bundles / "uiresources/page/startpage", 1000);
  // Both places the manifest is asked for fail once. The restart after the tip finds them working
  // again and can fetch the page.
  traffic().FailNext(404, "Desktop/Bundle.txt");
  traffic().FailNext(404, "Common/Bundle.txt");
  restart();
  WaitForTip(Translate(text::kResourcesDamaged));
  tap("AlertTip/btnSure");
  EXPECT_TRUE(engine().quitting());
  restart();
  waitForHub();
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("startpage: it is not a readable bundle")));
  WriteFile(bundles / "uiresources/page/startpage", startPage);

  // Where nothing may be fetched, the player is told at every start.
  fs::resize_file(bundles / "uiresources/node/mainnode", 1000);
  // A local version fetches no resources, so the tip has another text, one that promises no repair
  // at the next start.
  settings.isLocalVersion = true;
  for (int start = 1; start <= 2; ++start) {
    restart();
    WaitForTip(Translate(text::kResourcesDamagedForGood));
  }
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("mainnode: it is not a readable bundle")));
}

TEST_F(Update, AMissingInstalledFileIsFetchedAsADamagedOneIs) {
  signIn();
  const TemporaryFolder installed;
  fs::copy(engine().assetsFolder(), installed.path(), fs::copy_options::recursive);
  const fs::path bundles = installed.path() / "AssetBundle/Android";
  assetsFolder = installed.path();
  // A package that ships a hot fix, which the content server offers too.
  OfferBundles(*this, "1.0.0", {{"commonresources/hotfix", {{"vurnhotfix.bytes", "not yet an assembly"}}}});
  // The installed manifest now lists the hot fix too, so removing that file later counts as a
  // missing file rather than one that was never shipped.
  for (const char* shipped : {"Bundle.txt", "commonresources/hotfix"})
    fs::copy_file(serverFolder() / "content/bundles" / shipped, bundles / shipped,
                  fs::copy_options::overwrite_existing);
  for (const char* bundle : {"uiresources/node/mainnode", "uiresources/page/startpage",
                             "font/sourcehansanscn_regular", "commonresources/config/languageconfig",
                             "commonresources/config/countrylevelconfig", "commonresources/hotfix"}) {
    const fs::path file = bundles / bundle;
    const std::string sound = *ReadFile(file);
    fs::remove(file);
    restart();
    // The suffix makes this a comparison of strings. Between two plain literals it would compare
    // addresses.
    if (bundle == "commonresources/config/languageconfig"s) {
      WaitForTip(kDamagedInBothLanguages);
      tap("AlertTip/btnSure");
      restart();
    }
    waitForHub();
    EXPECT_EQ(ReadFile(GlobalVariableUtils::AssetBundleFolderPath() / bundle), sound) << bundle;
    // Drops the errors of this round, so that the checks after the loop find only those of their
    // own starts.
    takeErrors();
    WriteFile(file, sound);
  }

  // Where nothing may be fetched, the player is told, at every start.
  const std::string mainNode = *ReadFile(bundles / "uiresources/node/mainnode");
  fs::remove(bundles / "uiresources/node/mainnode");
  settings.isLocalVersion = true;
  for (int start = 1; start <= 2; ++start) {
    restart();
    WaitForTip(Translate(text::kResourcesDamagedForGood));
  }
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("mainnode is missing")));

  // Without the font, a tip says it in another of its family; without any, the system's box does, and the
  // run ends as failed.
  WriteFile(bundles / "uiresources/node/mainnode", mainNode);
  // The local version is still set, so the font can't be fetched. The main node was put back
  // first, leaving the font as the one thing missing.
  fs::remove(bundles / "font/sourcehansanscn_regular");
  restart();
  WaitForTip(Translate(text::kResourcesDamagedForGood));
  screenshot("missing-font");
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("sourcehansanscn_regular is missing")));
  for (const char* font : {"font/sourcehansanscn_bold", "font/sourcehansanscn_medium"})
    fs::remove(bundles / font);
  restart();
  // With none of the three fonts left, no tip can be drawn. The failure surfaces as an exception
  // while the game is stepped, not in restart() itself, and its words are plain text that needs no
  // language table.
  EXPECT_THAT([&] { runFor(1); }, testing::ThrowsMessage<std::runtime_error>(
                                      HasSubstr("Some of the game's files are damaged. Please install")));
  takeErrors();
}

TEST_F(Update, ALanguageTableThatReadsAsGarbageEndsEveryStartWithAWordInBothLanguages) {
  signIn();
  // Served with its own digest, as a faulty build of the content would be.
  const std::string table = "commonresources/config/languageconfig";
  const std::string garbage(5000, '\x7f');
  // A proper table is offered first to get a complete manifest. Its bytes are then overwritten,
  // and its row is given the digest and length of the garbage, so that the download passes its
  // check and the fault shows only when the table is read.
  OfferBundles(*this, "1.0.1", {{table, {{"languageconfig.json", "[]"}}}});
  const fs::path served = serverFolder() / "content/bundles";
  WriteFile(served / table, garbage);
  auto manifest = nlohmann::json::parse(*ReadFile(served / "Bundle.txt"));
  for (auto& row : manifest["files"]) {
    if (row["file"] == table)
      row = {{"file", table}, {"md5", MiscUtils::GetMd5Hash(garbage)}, {"fileLength", 5000}};
  }
  WriteFile(served / "Bundle.txt", manifest.dump());
  restart();
  // The start that fetches the garbage still reaches the hub; the starts after it are the ones
  // that fail.
  waitForHub();
  EXPECT_EQ(ReadFile(GlobalVariableUtils::AssetBundleFolderPath() / table), garbage);

  for (int start = 1; start <= 3; ++start) {
    // Counted anew for each start: one more fetch each time means that the game neither loops
    // within a start nor gives up on later ones.
    const size_t fetched = traffic().Received("config/languageconfig").size();
    restart();
    WaitForTip(kDamagedInBothLanguages);
    EXPECT_EQ(traffic().Received("config/languageconfig").size(), fetched + 1) << "start " << start;
    tap("AlertTip/btnSure");
    EXPECT_TRUE(engine().quitting());
    EXPECT_THAT(takeErrors(), Contains(HasSubstr("languageconfig: it is not a readable bundle")));
  }
}

TEST_F(Update, AFileInPlaceOfAFolderOfDownloadsIsSetAside) {
  signIn();
  OfferNewContent();
  const fs::path bundles = GlobalVariableUtils::AssetBundleFolderPath().parent_path();
  // Two of these folders lie one inside the other, and the others hold the package and the error
  // log. Each in turn is replaced by a plain file, which would make creating the folder fail.
  for (const fs::path& obstacle :
       {bundles.parent_path(), bundles, GlobalVariableUtils::ApkFolderPath().parent_path(),
        ConstantUtils::LogErrorPath().parent_path()}) {
    fs::remove_all(obstacle);
    WriteFile(obstacle, "in the way");
    restart();
    waitForHub();
    EXPECT_EQ(ReadFile(obstacle.string() + ".damaged-1"), "in the way") << obstacle;
    EXPECT_FALSE(fs::is_regular_file(obstacle)) << obstacle;
    EXPECT_EQ(MiscUtils::GetVersionName(), "1.0.7");
    // Removing the downloads makes the next round fetch the update anew, and removing the file set
    // aside frees the name ending in 1. If that file lay inside the removed folder, the second
    // call finds nothing and does no harm.
    fs::remove_all(bundles.parent_path());
    fs::remove(obstacle.string() + ".damaged-1");
  }
}

// Each bundle is bounded by the length that the manifest gives it: bundles that cannot all fit are not
// fetched, and the bundles held stay as they are.
TEST_F(Update, BundlesThatTheDiskHasNoRoomForAreNotFetchedAndThePlayerIsTold) {
  signIn();
  OfferNewContent();
  const fs::path served = serverFolder() / "content/bundles";
  auto manifest = nlohmann::json::parse(*ReadFile(served / "Bundle.txt"));
  const int64_t room = engine::FreeBytes(GlobalVariableUtils::AssetBundleFolderPath());
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  // One more than the number that fits, so the sum is always above the room. With 5,000,000,000
  // bytes free, two fit, so three are listed, 6,442,450,941 bytes in all.
  const int64_t count = room / kLargest + 1;
  for (int64_t i = 0; i < count; ++i) {
    manifest["files"].push_back(
        {{"file", fmt::format("large/{}", i)}, {"md5", std::string(32, '0')}, {"fileLength", kLargest}});
  }
  WriteFile(served / "Bundle.txt", manifest.dump());
  restart();
  // The tip's second value can't be foretold here. The byte \x01 holds its place, and only the
  // text before that mark is compared.
  const std::string told = Translate(text::kNoRoomForPackage, Megabytes(count * kLargest), "\x01");
  runUntil([&] { return tipText().starts_with(told.substr(0, told.find('\x01'))); });
  EXPECT_THAT(traffic().Received("/large/"), testing::IsEmpty());
  // The small bundle would have fitted, but the update is taken as a whole or not at all.
  EXPECT_THAT(traffic().Received("/testnode"), testing::IsEmpty());
  screenshot("update-no-room-for-bundles");
  tap("ChooseTip/btnCancel");
  EXPECT_TRUE(engine().quitting());
}

TEST_F(Update, ABundleThatNeverMatchesLeavesThePlayerTheChoice) {
  signIn();
  OfferNewContent();
  const fs::path served = serverFolder() / "content/bundles/uiresources/node/testnode";
  const std::string good = *ReadFile(served);
  // The manifest keeps the digest of the good file, so each fetch succeeds as a request and then
  // fails its check.
  WriteFile(served, good + "!");
  restart();
  for (int asked = 1; asked <= 2; ++asked) {
    WaitForTip(Translate(text::kDownloadsKeepFailing));
    // The record covers both rounds, so with n passes before asking it holds n requests at the
    // first question and 2n at the second. The answer in between buys a full new round, not a
    // single try.
    EXPECT_EQ(traffic().Received("/testnode").size(), asked * DownloadManager::kPassesBeforeAsking);
    if (asked == 1) tap("ChooseTip/btnSure");
  }
  screenshot("update-keeps-failing");
  tap("ChooseTip/btnCancel");
  EXPECT_TRUE(engine().quitting());

  // Quitting settled nothing for good: once the server has the right file, the next start updates
  // without asking.
  WriteFile(served, good);
  restart();
  waitForHub();
  EXPECT_EQ(MiscUtils::GetVersionName(), "1.0.7");
}

TEST_F(Update, AForcedPackageResumesAfterACutAndGoesToTheHost) {
  OfferPackage("1.1.0", true, "pelmora_own.apk");
  // The first transfer breaks off partway, leaving a part to resume from.
  traffic().CutNext("/pelmora_own.apk");
  engine::Device::SetReachability(engine::Reachability::Carrier);
  launch();
  tap("AlertTip/btnSure");
  // The question outlasts a gap in the network, whose alert takes its place.
  for (const auto reachability : {engine::Reachability::None, engine::Reachability::Carrier}) {
    engine::Device::SetReachability(reachability);
    step(2);
  }
  EXPECT_EQ(tipText(), Translate(text::kCarrierDataQuestion, "1.5"));
  tap("ChooseTip/btnSure");
  WaitForTip(Translate(text::kCannotInstall));
  screenshot("update-package");
  EXPECT_EQ(ReadFile(PackageFile()), Package("1.1.0"));
  // The last request has to start beyond byte 0, at an offset of at least two digits. Together
  // with the comparison above, this shows that the rest was joined to the part already held.
  EXPECT_THAT(traffic().Received("/pelmora_own.apk").back().range,
              testing::MatchesRegex("bytes=[1-9][0-9]+-"));

  // Until now the host had no answer for this call, which is why the tip said that it cannot
  // install. The tap below tries again with the package already fetched.
  DesktopHost::Install().ServeValue(host_class::Tool(), "InstallApk");
  tap("ChooseTip/btnSure");
  EXPECT_EQ(DesktopHost::Install().CallsTo("InstallApk").back().Arg<std::string>(1), PackageFile());
  EXPECT_FALSE(engine::SettingsStore::HasKey(ConstantUtils::FirstRunKey)) << "the first run goes on";
}

// The folder of the package also holds the settings store.
TEST_F(Update, APackageLargerThanTheDiskIsNotFetchedAndThePlayerIsTold) {
  // More than the disk is expected to have free; the test rests on that.
  constexpr int64_t kTerabyte = 1'000'000'000'000;
  std::atomic<int> asked = 0;
  WebStub content;
  content.Get(R"(/pelmora_ombrisel/apk/.*)", [&](const httplib::Request&, httplib::Response& out) {
    ++asked;
    // The answer declares a terabyte but makes its bytes only as they are taken, 64 KiB at a time,
    // so the server needs no such file.
    out.set_content_provider(kTerabyte, "application/octet-stream",
                             [](size_t, size_t, httplib::DataSink& sink) {
                               const std::string zeros(64 << 10, '\0');
                               return sink.write(zeros.data(), zeros.size());
                             });
  });
  settings.servers.content = content.url("");
  // Makes a condition for runUntil. The beginning of the text is captured by value, because the
  // condition is used after this call has returned.
  const auto isNoRoomFor = [this](int64_t bytes) {
    const std::string told = Translate(text::kNoRoomForPackage, Megabytes(bytes), "\x01");
    return [this, start = told.substr(0, told.find('\x01'))] { return tipText().starts_with(start); };
  };

  // Offered as a terabyte, it is refused before anything is asked for.
  WriteFile(serverFolder() / "content/app.json",
            fmt::format(R"({{"version": "1.1.0", "size": {}, "forceUpdate": true}})", kTerabyte / (1 << 20)));
  launch();
  tap("AlertTip/btnSure");
  // The offer counts whole MiB, so the terabyte is rounded down: 953,674 MiB are 999,999,668,224
  // bytes, and the tip names that amount.
  runUntil(isNoRoomFor(kTerabyte / (1 << 20) * (1 << 20)));
  screenshot("update-no-room");
  EXPECT_EQ(asked, 0);

  // Offered without a size, it is refused once the answer says how large it is.
  WriteFile(serverFolder() / "content/app.json", R"({"version": "1.1.0", "forceUpdate": true})");
  restart();
  tap("AlertTip/btnSure");
  runUntil(isNoRoomFor(kTerabyte));
  // One request was needed to learn the length. No package file came of it.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fs::exists(PackageFile()));
  tap("ChooseTip/btnSure");
  // Choosing to go on tries the download again, seen as a second request.
  runUntil([&] { return asked == 2; });
}

// What an answer brings beyond the size offered cannot be the package: it would fill the disk, as it fills
// the settings store's, and an older package there stays as it was.
TEST_F(Update, APackageAnswerLargerThanItsOfferIsStoppedThrownAwayAndTold) {
  constexpr size_t kServed = size_t{128} << 20;
  const std::string zeros(64 << 10, '\0');
  std::atomic<size_t> sent = 0;
  // Counts what the connection took and ends the answer at 128 MiB, or sooner when the game stops
  // reading. The count is atomic because this runs on a server thread.
  const auto serve = [&](httplib::DataSink& sink) {
    const bool isTaken = sink.write(zeros.data(), zeros.size());
    if (isTaken) sent += zeros.size();
    return isTaken && sent < kServed;
  };
  struct Answer {
    const char* name;
    std::function<void(httplib::Response&)> provide;
  };
  // The first answer declares its 128 MiB in advance. The second declares nothing, so only
  // counting the bytes as they arrive can show that it is too large.
  const Answer answers[] = {
      {"a length that lies",
       [&](httplib::Response& out) {
         out.set_content_provider(kServed, "application/octet-stream",
                                  [&](size_t, size_t, httplib::DataSink& sink) { return serve(sink); });
       }},
      {"no length",
       [&](httplib::Response& out) {
         out.set_chunked_content_provider("application/octet-stream",
                                          [&](size_t, httplib::DataSink& sink) { return serve(sink); });
       }},
  };
  std::function<void(httplib::Response&)> provide;
  WebStub content;
  content.Get(R"(/pelmora_ombrisel/apk/.*)",
              [&](const httplib::Request&, httplib::Response& out) { provide(out); });
  settings.servers.content = content.url("");
  OfferPackage("1.1.0", true);
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    WriteFile(PackageFile(), "the package before");
    provide = answer;
    sent = 0;
    restart();
    tap("AlertTip/btnSure");
    WaitForTip(Translate(text::kPackageLargerThanOffered, "1.5"));
    // Not held to 1.5 MiB exactly, since the server can write ahead of what the game has read.
    // Under 32 MiB shows that the transfer was broken off early.
    EXPECT_LT(sent, kServed / 4);
    EXPECT_EQ(ReadFile(PackageFile()), "the package before");
    // The partial file goes too. Kept, it would be resumed by the next attempt and would go on
    // taking up room.
    EXPECT_FALSE(fs::exists(PackageFile().string() + ".temp"));
  }
  screenshot("update-larger-than-offered");
}

TEST_F(Update, AnOptionalPackageIsOfferedOnceAndNeverHoldsThePlayerUp) {
  signIn();
  OfferPackage("1.1.0", false);
  restart();
  waitFor("UpdateVersionTipNode");
  screenshot("update-offer");
  back();
  waitForHub();
  restart();
  // Nobody dismisses an offer in this start, so one shown again for the same version would keep
  // the hub from coming.
  waitForHub();

  // A higher version is a new offer, although the one before was declined.
  OfferPackage("1.2.0", false);
  restart();
  tap("UpdateVersionTipNode/btnUpdate");
  WaitForTip(Translate(text::kCannotInstall));
  tap("AlertTip/btnSure");
  waitForHub();

  // Asked for in mid-game, closing the offer must not run start-up again.
  const size_t logins = received(protocol::REQUEST_LOGIN_C2S).size();
  protocol::RequestAppInfo_S2C info;
  info.set_version("1.2.0");
  UpdateVersionTipNode::OpenNode(info, true);
  tap("UpdateVersionTipNode/btnClose");
  runFor(1);
  EXPECT_EQ(received(protocol::REQUEST_LOGIN_C2S).size(), logins);
}

TEST_F(Update, InMidGameOnlyANewerPackageIsOfferedAndItsDownloadCanBeLeft) {
  signIn();
  engine::SettingsStore::SetString("versionNo", "1.0.7");
  protocol::RequestAppInfo_S2C info;
  // In turn: older, equal, not a version at all, and newer. The one that opens comes last, so no
  // node from an earlier round is left to be mistaken for it, and it stays open for the steps
  // below.
  for (const std::string version : {"1.0.0", "1.0.7", "../1", "1.1.0"}) {
    info.set_version(version);
    UpdateVersionTipNode::OpenNode(info, true);
    EXPECT_EQ(isShown("UpdateVersionTipNode"), version == "1.1.0") << version;
  }

  setWaitForWeb(false);  // The server has no such package.
  tap("UpdateVersionTipNode/btnUpdate");
  waitFor("UpdateVersionNode");
  back();
  waitUntilGone("UpdateVersionNode");
}

TEST_F(Update, ABatchKeepsOnlyBytesThatBelongToItsFiles) {
  signIn();
  struct Leftover {
    std::string bytes, sourceVersion;
  };
  // In turn: an empty part, bytes from another source, wrong bytes that claim the right source,
  // and a part longer than the whole package. The source alone is thus no proof of the bytes;
  // "same" is replaced by the file's own address below.
  const Leftover leftovers[] = {
      {"", ""}, {"another package", "0.9.0"}, {"damaged", "same"}, {Package("long") + Package("er"), "same"}};
  std::vector<BundleInfo> infos;
  // Twelve files take each of the four leftovers three times.
  for (int i = 0; i < 12; ++i) {
    const std::string version = fmt::format("2.{}.0", i);
    OfferPackage(version, false);
    const std::string url = NetWorkConfigUtils::APKDownloadUrl() + version + "/pelmora_desktop.apk";
    // Files in pairs whose names differ only in their extension, fetched side by side.
    const fs::path path = dataFolder() / fmt::format("batch/{}.{}", i / 2, i % 2 ? "dat" : "bin");
    infos.push_back({url, path, 0, MiscUtils::GetMd5Hash(Package(version))});
    const auto& [bytes, source] = leftovers[i % std::size(leftovers)];
    WriteFile(fs::path(path).concat(".temp"), bytes);
    WriteFile(fs::path(path).concat(".temp.source"), source == "same" ? url : source);
  }
  bool done = false;
  DownloadManager::Instance().DownloadFilesUseThread(infos, nullptr, Bind(this, [&] { done = true; }));
  runUntil([&] { return done; });
  // The digest of each finished file is the whole test: a leftover byte kept by mistake would
  // change it.
  for (const BundleInfo& info : infos)
    EXPECT_EQ(MiscUtils::GetMD5HashFromFile(info.Path), info.Md5) << info.Path;
}

}  // namespace
