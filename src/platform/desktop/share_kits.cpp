// Simulated sharing. What is shared lands as a file in "Shares", in the data folder.
#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/storage/files.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_kits.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/unused_path.h"
#include "text/platform.h"
#include "util/date_time.h"
#include "util/host_classes.h"
#include "util/misc_utils.h"

namespace {

using engine::HostCall, engine::HostValue;
using Outcome = SimulatedDialog::Outcome;

constexpr int32_t kMomentsScene = 1;

// What sets one share target apart: the start of its file names, the callback it answers through
// and its codes.
struct ShareKit {
  const char* fileStem;
  const char* method;
  const char *shared, *cancelled, *failed;
};

constexpr ShareKit kWechat{"wechat", "WechatCallBack", "0", "-2", "-1"};
// Differs from `kWechat` only in the file stem: the game gets the same callback and codes for
// both.
constexpr ShareKit kMoments{"moments", "WechatCallBack", "0", "-2", "-1"};
constexpr ShareKit kQq{"qq", "QQCallBack", "0", "1", "2"};

struct Content {
  const char* extension;
  std::string bytes;
  std::string thumbnail;  ///< A link's picture, as JPEG.
};

// Writes the content and then its thumbnail, if it has one. False means that something could not
// be written or that there was nothing to write, and `Share` then reports a failure.
bool Save(const ShareKit& kit, const Content& content) {
  const std::string stem = kit.fileStem + FormatDateTime(LocalNow(), "_%Y%m%d_%H%M%S");
  const std::filesystem::path folder = engine::Engine::Current().dataFolder() / "Shares";
  if (content.bytes.empty()) return false;
  // The stem is only exact to the second, so two shares within one second would have the same name
  // without `UnusedPath`.
  const std::filesystem::path file = UnusedPath(folder, stem, content.extension);
  if (!MiscUtils::CreateBytesFile(file, content.bytes)) return false;
  // A link is shown with its picture, which lands beside it.
  const std::filesystem::path picture = std::filesystem::path(file).replace_extension(".jpg");
  // Content without a thumbnail is complete at this point. If the thumbnail cannot be written the
  // share counts as failed, though the first file stays in the folder.
  return content.thumbnail.empty() || MiscUtils::CreateBytesFile(picture, content.thumbnail);
}

HostValue Share(const SimulatedDialog::App& app, const ShareKit& kit, const Content& content) {
  // The content is captured by value, since the player answers after the caller's copy is gone.
  SimulatedDialog::Ask(app, text::kSimulatedShare, text::kSimulatedShareNote, Unowned([=](Outcome outcome) {
                         // Nothing is written unless the player chose success. If `Save` then
                         // fails, the outcome is still not `Cancel`, so the game hears the failed
                         // code.
                         const bool shared = outcome == Outcome::Succeed && Save(kit, content);
                         const char* notShared = outcome == Outcome::Cancel ? kit.cancelled : kit.failed;
                         engine::HostBridge::Answer("ShareManager", kit.method,
                                                    shared ? kit.shared : notShared);
                       }));
  return {};
}

HostValue ShareToWechat(const HostCall& call, const Content& content) {
  // Argument 0 tells the scene: 1 goes to Moments, and any other value to a chat. The three
  // handlers that use this keep their content from argument 1 on.
  const bool moments = call.Arg<int32_t>(0) == kMomentsScene;
  return moments ? Share(SimulatedDialog::kMoments, kMoments, content)
                 : Share(SimulatedDialog::kWechat, kWechat, content);
}

/// From the places of the three texts among the arguments, and the link's picture.
Content Link(const HostCall& call, size_t title, size_t description, size_t url, std::string thumbnail) {
  // The file has one line each for title, description and address, in that order, whatever their
  // places in the call.
  return {".txt",
          fmt::format("{}\n{}\n{}\n", call.Arg<std::string>(title), call.Arg<std::string>(description),
                      call.Arg<std::string>(url)),
          std::move(thumbnail)};
}

}  // namespace

void ServeShareKits(DesktopHost& host) {
  const std::string wechat = host_class::WechatShareUtil();
  host.Serve(wechat, "ShareImage", [](const HostCall& call) {
    const auto& jpeg = call.Arg<std::vector<uint8_t>>(1);
    return ShareToWechat(call, {".jpg", {jpeg.begin(), jpeg.end()}});
  });
  host.Serve(wechat, "ShareText",
             [](const HostCall& call) { return ShareToWechat(call, {".txt", call.Arg<std::string>(1)}); });
  host.Serve(wechat, "ShareUrl", [](const HostCall& call) {
    const auto& jpeg = call.Arg<std::vector<uint8_t>>(4);
    // Here the address is argument 1, before the title in 2 and the description in 3; the QQ call
    // below has them as 0, 1 and 2.
    return ShareToWechat(call, Link(call, 2, 3, 1, {jpeg.begin(), jpeg.end()}));
  });

  const std::string qq = host_class::QQShareUtil();
  host.Serve(qq, "QQShareUrl", [](const HostCall& call) {
    // Argument 3 is the path of a picture, not its bytes. If it cannot be read the link is shared
    // without one.
    const std::string picture = engine::ReadFile(call.Arg<std::string>(3)).value_or("");
    return Share(SimulatedDialog::kQq, kQq, Link(call, 0, 1, 2, picture));
  });
  host.Serve(qq, "QQShareImage", [](const HostCall& call) {
    // An unreadable image leaves the bytes empty, so `Save` refuses it and even a chosen success
    // is reported as a failure.
    return Share(SimulatedDialog::kQq, kQq,
                 {".jpg", engine::ReadFile(call.Arg<std::string>(0)).value_or("")});
  });
}
