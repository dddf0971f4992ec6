#include "engine/storage/files.h"
#include "engine/web/web_request.h"
#include "framework/translate.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/native_market_tools.h"
#include "platform/native_music_tools.h"
#include "platform/native_photos_tool.h"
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

void AnswerNext(const std::string& className, const char* method, HostValue value) {
  DesktopHost::Install().ScriptNext(className, method, [value](auto&) { return value; });
}

TEST_F(DeviceTools, EverySavedPictureIsAFileOfItsOwn) {
  signIn();
  NativePhotosTool& photos = NativePhotosTool::Instance();
  photos.SavePicture(Picture({1, 1}));
  AnswerNext(host_class::Permissions(), "SetRequestPermission", false);
  photos.SavePicture(Picture({2, 2}));
  EXPECT_THAT(FilesIn(photos.PhotoFolder()), SizeIs(1));
  for (int grants = 0; grants < 2; ++grants) engine::HostBridge::Answer(photos.kName, "SaveSharePicture");
  runFor(0.3);
  EXPECT_EQ(tipText(), Translate(text::kPictureSaved));
  std::multiset<int> widths;
  for (const auto& file : FilesIn(photos.PhotoFolder()))
    widths.insert(Picture::Decode(*engine::ReadFile(file))->width());
  EXPECT_THAT(widths, ElementsAre(1, 2));

  std::filesystem::remove_all(photos.PhotoFolder());
  engine::WriteFile(photos.PhotoFolder(), "a file where the folder should be");
  photos.SavePicture(Picture({1, 1}));
  runFor(0.3);
  EXPECT_EQ(tipText(), Translate(text::kPictureNotSaved));
}

TEST_F(DeviceTools, AnAppOrMarketThatIsMissingIsNotOpened) {
  signIn();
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

TEST_F(DeviceTools, AnUploadedPictureIsAtItsAddressAndItsShareLandsAsAFile) {
  signIn();
  std::string url;
  OSSUtils::UploadFileToOSS("picture", UploadFileType::Share_Pic,
                            Unowned([&](const std::string& at) { url = at; }));
  EXPECT_THAT(url,
              testing::MatchesRegex(".*/corvane/pelmora_ombrisel/upload_file/share_pic/[0-9a-f-]{36}\\.jpg"));
  EXPECT_EQ(engine::WebRequest::Get(url).Perform().body, "picture");

  const engine::HostClass qq(host_class::QQShareUtil());
  for (const char* button : {"SimulatedDialog/btnFail", "SimulatedDialog/btnSucceed"}) {
    qq.CallStatic("QQShareUrl", std::string("title"), std::string("text"), url, std::string(), std::string());
    screenshot("share_dialog");
    tap(button);
  }
  const auto shares = FilesIn(dataFolder() / "Shares");
  ASSERT_THAT(shares, SizeIs(1));
  EXPECT_EQ(engine::ReadFile(shares[0]), "title\ntext\n" + url + "\n");
}

TEST_F(HostCalls, UploadsAreSignedAndOnlyThoseThatArriveAreReported) {
  WebStub storage;
  std::string authorization;
  storage.Put("/corvane/.*", [&](const httplib::Request& request, httplib::Response& response) {
    authorization = request.get_header_value("Authorization");
    response.status = request.body == "refused" ? 403 : 200;
  });
  AppSettings settings;
  settings.storage = {storage.url(""), "https://pictures.example.com", "id", "secret"};
  AppSettings::Use(settings);

  Clock::SetNow(std::chrono::sys_days(2024y / 1 / 2));
  EXPECT_TRUE(OSSUtils::UploadAllLog("run", "log"));
  EXPECT_EQ(authorization, "OSS id:/FLfdddFBnAilvsvGccUv23RzSg=");
  EXPECT_FALSE(OSSUtils::UploadAllLog("../../../other", "log"));

  std::vector<std::string> urls;
  OSSUtils::UploadFilesToOSS({"one", "refused", std::nullopt, "one"}, UploadFileType::Feedback,
                             Unowned([&](const std::vector<std::string>& arrived) { urls = arrived; }));
  ASSERT_THAT(urls, SizeIs(2));
  EXPECT_NE(urls[0], urls[1]);
  EXPECT_THAT(urls[0],
              testing::StartsWith("https://pictures.example.com/pelmora_ombrisel/upload_file/feedback/"));
  OSSUtils::UploadFilesToOSS({"refused"}, UploadFileType::Feedback, [] { ADD_FAILURE(); });
}

TEST_F(HostCalls, TimesReachTheHostAsDelaysFromNow) {
  const DesktopHost& host = DesktopHost::Install();
  NotificationManager& notifications = NotificationManager::Instance();
  notifications.NotificationMessage("", "", LocalNow() - 1min, true, CalendarUnit::Day);
  notifications.NotificationMessage("", "", LocalNow() + 1min, true, CalendarUnit::Quarter);
  ASSERT_THAT(host.CallsTo("SendRepeating"), SizeIs(1));
  EXPECT_EQ(host.CallsTo("SendRepeating")[0].Arg<int64_t>(0), 60'000);
  EXPECT_EQ(host.CallsTo("SendRepeating")[0].Arg<int64_t>(1), 91 * 86'400'000LL);

  NativeMusicTools::Instance().ReleaseMusicPlayer();
  NativeMusicTools::Instance().SetStopTimer(MiscUtils::GetMillisecondsTimeStampByDateTime(LocalNow() - 2s), 0,
                                            "");
  EXPECT_THAT(host.CallsTo("BindService"), SizeIs(2));
  EXPECT_EQ(host.CallsTo("SetTimer").at(0).Arg<int64_t>(0), -2000);
}

}  // namespace
