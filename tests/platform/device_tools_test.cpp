/*
 * Drives the wrappers around device features (photos, markets, sharing, uploads, contacts,
 * vibration, bars, notifications and music) and checks what reaches the simulated host or the
 * disk. A test scripts the host's next answer, calls the wrapper, and then reads the recorded
 * calls, the tip on the screen or the files written. Answers that the host sends back need frames
 * to arrive, so a test steps or runs the game before it checks them. DeviceTools tests have the
 * whole game with its tips and dialogs, HostCalls tests only the host.
 */
#include <future>

#include "engine/storage/files.h"
#include "engine/web/web_request.h"
#include "framework/translate.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/native_contact_tools.h"
#include "platform/native_market_tools.h"
#include "platform/native_music_tools.h"
#include "platform/native_new_bar_tools.h"
#include "platform/native_photos_tool.h"
#include "platform/native_shock_tools.h"
#include "platform/notification_manager.h"
#include "platform/oss_utils.h"
#include "support/game.h"
#include "support/hosted_test.h"
#include "support/web_stub.h"
#include "text/platform.h"

namespace {

using namespace std::chrono_literals;
using engine::HostValue, engine::Picture;
using testing::ElementsAre, testing::IsEmpty, testing::SizeIs;
using DeviceTools = GameTest;
using HostCalls = HostedTest;

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  return MiscUtils::GetFileInfoFromFolder(folder, MiscUtils::SearchOption::TopDirectoryOnly);
}

// Holds for one call only, after which the host's usual answer returns. The value is captured by
// copy because the handler runs after this function has returned.
void AnswerNext(const std::string& className, const char* method, HostValue value) {
  DesktopHost::Install().ScriptNext(className, method, [value](auto&) { return value; });
}

// Each picture has a width of its own, so the files can be told apart without knowing their names.
TEST_F(DeviceTools, EverySavedPictureIsAFileOfItsOwn) {
  signIn();
  NativePhotosTool& photos = NativePhotosTool::Instance();
  photos.SavePicture(Picture({1, 1}));
  AnswerNext(host_class::Permissions(), "SetRequestPermission", false);
  photos.SavePicture(Picture({2, 2}));
  // The refused picture is not written yet. It waits for the host to report the permission.
  EXPECT_THAT(FilesIn(NativePhotosTool::PhotoFolder()), SizeIs(1));
  // The grant is reported twice, but the waiting picture must be saved once.
  for (int grants = 0; grants < 2; ++grants)
    engine::HostBridge::Answer(NativePhotosTool::kName, "SaveSharePicture");
  runFor(0.3);
  EXPECT_EQ(tipText(), Translate(text::kPictureSaved));
  // A multiset keeps duplicates, so a picture saved twice would show as 1, 2, 2.
  std::multiset<int> widths;
  for (const auto& file : FilesIn(NativePhotosTool::PhotoFolder()))
    widths.insert(Picture::Decode(*engine::ReadFile(file))->width());
  EXPECT_THAT(widths, ElementsAre(1, 2));

  std::filesystem::remove_all(NativePhotosTool::PhotoFolder());
  // A plain file at the folder's path makes the next save fail, which the player must be told.
  engine::WriteFile(NativePhotosTool::PhotoFolder(), "a file where the folder should be");
  photos.SavePicture(Picture({1, 1}));
  runFor(0.3);
  EXPECT_EQ(tipText(), Translate(text::kPictureNotSaved));
}

TEST_F(DeviceTools, AnAppOrMarketThatIsMissingIsNotOpened) {
  signIn();
  // Only the first question is answered with 0, so "first" opens nothing and "second" finds a
  // market.
  AnswerNext(host_class::Market(), "hasAnyMarketInstalled", 0);
  for (const char* package : {"first", "second"}) NativeMarketTools::Instance().OpenMarket(package);
  const auto opened = DesktopHost::Install().CallsTo("OpenMarket");
  ASSERT_THAT(opened, SizeIs(1));
  EXPECT_EQ(opened[0].Arg<std::string>(0), "market://details?id=second");

  AnswerNext(host_class::WechatTool(), "IsWechatInstalled", false);
  EXPECT_FALSE(NativeMarketTools::Instance().Go2Wechat());
  EXPECT_EQ(tipText(), Translate(text::kWechatNotInstalled));
  EXPECT_THAT(DesktopHost::Install().CallsTo("OpenWeChat"), IsEmpty());
}

TEST_F(DeviceTools, APickNeedsItsPermissionAndHearsOnlyARealPicture) {
  signIn();
  const DesktopHost& host = DesktopHost::Install();
  NativePhotosTool& photos = NativePhotosTool::Instance();
  std::vector<std::string> picked;
  // The callback has no owner that could cancel it and refers to a local of the test, so it must
  // not be called after the test ends.
  const auto keep = Unowned([&](const std::string& path) { picked.push_back(path); });
  AnswerNext(host_class::Permissions(), "SetRequestPermission", false);
  photos.PickSystemPhoto(keep);
  EXPECT_THAT(host.CallsTo("OpenPhoto"), IsEmpty());
  EXPECT_THAT(host.CallsTo("SetRequestPermission").back().Arg<std::vector<int32_t>>(0), ElementsAre(1, 0));

  // The scripted refusal is used up, so the same pick now opens the photos.
  photos.PickSystemPhoto(keep);
  EXPECT_THAT(host.CallsTo("OpenPhoto"), SizeIs(1));
  // An empty path and one that reports a failure are dropped, and only the third answer reaches
  // the callback.
  for (const char* path : {"", "Fail: cancelled", "/photos/a.jpg"})
    engine::HostBridge::Answer(NativePhotosTool::kName, "GetTakeImagePath", path);
  step(3);
  EXPECT_THAT(picked, ElementsAre("/photos/a.jpg"));

  AnswerNext(host_class::Photos(), "HaveCameras", 0);
  photos.OpenSystemCamera(keep);
  EXPECT_EQ(tipText(), Translate(text::kNoCamera));
  EXPECT_THAT(host.CallsTo("OpenCamera"), IsEmpty());
}

TEST_F(DeviceTools, AnUploadedPictureIsAtItsAddressAndItsShareLandsAsAFile) {
  signIn();
  std::string url;
  OSSUtils::UploadFileToOSS("picture", UploadFileType::Share_Pic,
                            Unowned([&](const std::string& at) { url = at; }));
  // The address is known without running a frame, so the upload has finished when the call
  // returns. The name before .jpg is 36 characters of hex digits and hyphens, the length of a
  // UUID.
  EXPECT_THAT(url,
              testing::MatchesRegex(".*/corvane/pelmora_ombrisel/upload_file/share_pic/[0-9a-f-]{36}\\.jpg"));
  EXPECT_EQ(engine::WebRequest::Get(url).Perform().body, "picture");

  const engine::HostClass qq(host_class::QQShareUtil());
  // Each share opens a dialog that must be answered before the next one. The failed share leaves
  // no file, so two shares give one file.
  for (const char* button : {"SimulatedDialog/btnFail", "SimulatedDialog/btnSucceed"}) {
    qq.CallStatic("QQShareUrl", std::string("title"), std::string("text"), url, std::string(), std::string());
    screenshot("share_dialog");
    tap(button);
  }
  const auto shares = FilesIn(dataFolder() / "Shares");
  ASSERT_THAT(shares, SizeIs(1));
  EXPECT_EQ(engine::ReadFile(shares[0]), "title\ntext\n" + url + "\n");

  // Each of WeChat's two places shows its own sign, as the share panel does.
  const engine::HostClass wechat(host_class::WechatShareUtil());
  for (const auto& [scene, sprite] : {std::pair(0, "kit_wechat"), {1, "share_moments"}}) {
    wechat.CallStatic("ShareText", int32_t{scene}, std::string("text"));
    if (scene == 1) screenshot("share_moments_dialog");
    EXPECT_EQ(get<Image>("SimulatedDialog/badge/icon")->sprite()->name(), sprite);
    tap("SimulatedDialog/btnCancel");
  }
}

TEST_F(HostCalls, UploadsAreSignedAndOnlyThoseThatArriveAreReported) {
  std::promise<void> release;
  WebStub storage;
  std::string authorization;
  // The handler must be copyable to be stored, which a plain future is not, hence the shared one.
  // A "stalled" body holds the handler until the promise is set.
  storage.Put("/corvane/.*", [&, released = release.get_future().share()](const httplib::Request& request,
                                                                          httplib::Response& response) {
    if (request.body == "stalled") {
      released.wait();
      return;
    }
    authorization = request.get_header_value("Authorization");
    response.status = request.body == "refused" ? 403 : 200;
  });
  AppSettings settings;
  settings.storage = {storage.url(""), "https://pictures.example.com", "id", "secret"};
  AppSettings::Use(settings);

  // The signature covers the request's date, so the expected text matches only with the clock set
  // to this moment.
  Clock::SetNow(std::chrono::sys_days(2024y / 1 / 2));
  EXPECT_TRUE(OSSUtils::UploadAllLog("run", "log"));
  EXPECT_EQ(authorization, "OSS id:/FLfdddFBnAilvsvGccUv23RzSg=");
  // A name that climbs out of its folder is refused.
  EXPECT_FALSE(OSSUtils::UploadAllLog("../../../other", "log"));

  std::vector<std::string> urls;
  // Of four files, the refused one and the absent one are left out. The two equal ones both
  // arrive, each under an address of its own.
  OSSUtils::UploadFilesToOSS({"one", "refused", std::nullopt, "one"}, UploadFileType::Feedback,
                             Unowned([&](const std::vector<std::string>& arrived) { urls = arrived; }));
  ASSERT_THAT(urls, SizeIs(2));
  EXPECT_NE(urls[0], urls[1]);
  // Files are sent to the first address in the settings but reported under the second.
  EXPECT_THAT(urls[0],
              testing::StartsWith("https://pictures.example.com/pelmora_ombrisel/upload_file/feedback/"));
  // When no file arrives, the callback is not called at all, not even with an empty list.
  OSSUtils::UploadFilesToOSS({"refused"}, UploadFileType::Feedback, [] { ADD_FAILURE(); });

  // A storage that never answers holds the game up for a few seconds, not for good.
  OSSUtils::UploadFileToOSS("stalled", UploadFileType::Share_Pic, [] { ADD_FAILURE(); });
  // Lets the waiting handler go. The promise is declared before the storage and so outlives it,
  // and without this the handler would still be waiting while the storage is torn down.
  release.set_value();
}

TEST_F(HostCalls, ContactsVibrationAndBarsReachTheHostInItsOwnTerms) {
  const DesktopHost& host = DesktopHost::Install();
  NativeContactTools& contacts = NativeContactTools::Instance();
  contacts.Init();
  // The host answers with the path of a file that holds the contacts, not with the contacts
  // themselves.
  const auto listAt = [&](const std::filesystem::path& file) {
    AnswerNext(host_class::Contacts(), "GetPhoneContacts", file.string());
    std::vector<std::string> texts;
    for (const Contact& contact : contacts.GetContactInfo()) texts.push_back(contact.ToString());
    return texts;
  };
  const std::filesystem::path file = dataFolder() / "contacts.json";
  // A missing file gives an empty list, and so does JSON that is an object instead of a list. An
  // entry without a name is kept, with the name empty.
  EXPECT_THAT(listAt(file), IsEmpty());
  engine::WriteFile(file, R"({"name": "Ann", "phone": "0101"})");
  EXPECT_THAT(listAt(file), IsEmpty());
  engine::WriteFile(file, R"([{"name": "Ann", "phone": "0101"}, {"phone": "0102"}])");
  EXPECT_THAT(listAt(file), ElementsAre("Name:Ann,Phone:0101", "Name:,Phone:0102"));

  NativeShockTools& shock = NativeShockTools::Instance();
  shock.CallShockBothPlat(500, 2);  // Not bound yet.
  shock.Init();
  shock.CallShockBothPlat(500, 2);
  shock.CallShock({100, 200, 300}, 1);
  // The call before Init never reached the host, so two remain. A single length of 500 becomes the
  // pattern 0, 500, which in Android's terms is no wait and then half a second, with -1 for no
  // repeat. CallShock passes its pattern and number on unchanged.
  const auto shocks = host.CallsTo("StartShock");
  ASSERT_THAT(shocks, SizeIs(2));
  EXPECT_THAT(shocks[0].Arg<std::vector<int64_t>>(0), ElementsAre(0, 500));
  EXPECT_EQ(shocks[0].Arg<int32_t>(1), -1);
  EXPECT_THAT(shocks[1].Arg<std::vector<int64_t>>(0), ElementsAre(100, 200, 300));
  EXPECT_EQ(shocks[1].Arg<int32_t>(1), 1);

  const NativeNewBarTools& bars = NativeNewBarTools::Instance();
  bars.SetStatusBar(false, true);
  EXPECT_TRUE(Screen::IsFullScreen());
  bars.SetStatusBarShow();
  EXPECT_FALSE(Screen::IsFullScreen());
  bars.SetStatusBar(true, true);
  bars.SetStatusBar(true, false);
  bars.SetStatusHideShowNav();
  // Five calls were made and five host methods are each reached once, so a call that set off two
  // of them would show up here.
  for (const char* method :
       {"SetHiddenBar", "SetVisibleBar", "SetLightBar", "SetDarkBar", "StatuBarHideNavBarShow"})
    EXPECT_THAT(host.CallsTo(method), SizeIs(1)) << method;
}

TEST_F(HostCalls, TimesReachTheHostAsDelaysFromNow) {
  const DesktopHost& host = DesktopHost::Install();
  NotificationManager& notifications = NotificationManager::Instance();
  notifications.NotificationMessage("", "", LocalNow() - 1min, true, CalendarUnit::Day);
  notifications.NotificationMessage("", "", LocalNow() + 1min, true, CalendarUnit::Quarter);
  // The time that has already passed is not sent, so only the later one is here.
  ASSERT_THAT(host.CallsTo("SendRepeating"), SizeIs(1));
  // An exact minute needs a clock that stands still between this test's LocalNow and the manager's
  // own.
  EXPECT_EQ(host.CallsTo("SendRepeating")[0].Arg<int64_t>(0), 60'000);
  // A quarter counts as 91 days, or 7,862,400,000 ms. That is more than 32 bits hold, hence the LL
  // and the int64_t.
  EXPECT_EQ(host.CallsTo("SendRepeating")[0].Arg<int64_t>(1), 91 * 86'400'000LL);

  NativeMusicTools::Instance().ReleaseMusicPlayer();
  NativeMusicTools::Instance().SetStopTimer(MiscUtils::GetMillisecondsTimeStampByDateTime(LocalNow() - 2s), 0,
                                            "");
  EXPECT_THAT(host.CallsTo("BindService"), SizeIs(2));
  // A stop time two seconds ago goes out as a negative delay, neither dropped nor raised to 0.
  EXPECT_EQ(host.CallsTo("SetTimer").at(0).Arg<int64_t>(0), -2000);
}

}  // namespace
