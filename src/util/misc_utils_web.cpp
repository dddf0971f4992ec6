/*
 * Sends web requests and downloads pictures and audio as routines that pause until a call has
 * finished. Plain requests go through `Send`, which refuses at once when offline, and then
 * `Exchange`, which runs on the root host so that it outlasts the screen that asked. Downloads
 * pass through `UseDownload`, where a failed response and an unusable body end in the same log
 * line. Copies are written below the sprite or audio folder.
 */
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "util/global_variable_utils.h"
#include "util/misc_utils.h"
#include "util/root_host.h"

namespace {

namespace fs = std::filesystem;
using engine::Picture, engine::WebCall, engine::WebRequest, engine::WebResponse;
using WebCallback = MiscUtils::WebCallback;

/// A few minutes of music.
constexpr size_t kMostAudioBytes = 32 << 20;
/// A picture as large as a screen. A few hundred bytes of PNG may declare one of hundreds of MiB.
constexpr int64_t kMostPicturePixels = 1920 * 1080;

// Takes its arguments by value because it runs on after its starter has returned. The pointer
// handed over leads into the finished call, which this routine holds only until it ends, so a
// callback must copy what it wants to keep.
Routine Exchange(WebRequest request, WebCallback success, WebCallback fail) {
  const WebCall call = request.Send();
  co_yield call.Finished();
  const WebResponse& response = call.response();
  if (!response.ok()) LogUtils::LogError(response.error + "，异常地址：" + request.url, true);
  (response.ok() ? success : fail)(&response);
}

void Send(std::string_view verb, WebRequest request, WebCallback success, WebCallback fail, int timeout) {
  // `fail` gets null here but a response after a failed call, so it must accept both.
  if (!MiscUtils::IsNetworkConnecting()) return fail(nullptr);
  LogUtils::Log(fmt::format("发起{}请求，URL：{}", verb, request.url));
  RootHost().StartRoutine(Exchange(request.SetTimeout(timeout), std::move(success), std::move(fail)));
}

/// Hands a good body to `use`. False, with a line in the debug log, when there is none or `use` throws.
bool UseDownload(const std::string& url, const WebResponse& response,
                 const std::function<void(const std::string&)>& use) {
  try {
    if (!response.ok()) throw std::runtime_error(response.error);
    use(response.body);
    return true;
  } catch (const std::exception& error) {
    LogUtils::Log(fmt::format("下载失败：url: {}, error: {}", url, error.what()));
    return false;
  }
}

void KeepCopy(const fs::path& folder, const std::string& path, std::string_view bytes) {
  // Joined as strings, because `/` on paths would drop the folder when `path` starts with a slash.
  // `path` therefore has to bring the separator unless the folder ends in one.
  const fs::path file = folder.string() + path;
  if (!engine::IsInsideFolder(file, folder)) throw std::invalid_argument(path + " leaves its folder");
  engine::WriteFile(file, bytes);
}

}  // namespace

bool MiscUtils::IsNetworkConnecting() { return engine::Device::reachability() != engine::Reachability::None; }

void MiscUtils::SendHttpGetRequest(const std::string& url, WebCallback success, WebCallback fail,
                                   int timeout) {
  Send("Get", WebRequest::Get(url), std::move(success), std::move(fail), timeout);
}

void MiscUtils::SendHttpPostRequest(const std::string& url, const engine::FormFields& form,
                                    WebCallback success, WebCallback fail, int timeout) {
  Send("Post", WebRequest::Post(url, form), std::move(success), std::move(fail), timeout);
}

void MiscUtils::SendHttpPutRequest(const std::string& url, std::string bytes, WebCallback success,
                                   WebCallback fail, int timeout) {
  WebRequest request{.method = "POST", .url = url, .body = std::move(bytes)};
  Send("Put", request.SetHeader("Content-Type", "application/octet-stream"), std::move(success),
       std::move(fail), timeout);
}

Routine MiscUtils::DownloadImage(std::string url, Callback<SpritePtr> callback, std::string path) {
  const auto asSprite = [callback](const Picture* picture) {
    callback(picture ? TextureToSprite(*picture) : nullptr);
  };
  return DownloadImageTexture2D(std::move(url), Unowned(asSprite), std::move(path));
}

Routine MiscUtils::DownloadImageTexture2D(std::string url, Callback<const Picture*> callback,
                                          std::string path) {
  if (url.empty()) co_return callback(nullptr);
  const WebCall call = WebRequest::Get(url).Send();
  co_yield call.Finished();
  const bool delivered = UseDownload(url, call.response(), [&](const std::string& bytes) {
    const std::optional<engine::PixelSize> size = Picture::Measure(bytes);
    // Measured before decoding, which is what would take the memory. Only the area counts: 2000 x
    // 1000 passes, 1500 x 1500 does not. The product is 64-bit so that huge sides cannot overflow
    // it.
    if (size && int64_t{size->x} * size->y > kMostPicturePixels) {
      throw std::runtime_error(fmt::format("it is {} x {} pixels, larger than a screen", size->x, size->y));
    }
    const std::optional<Picture> picture = Picture::Decode(bytes);
    if (!picture) throw std::runtime_error("it is not a picture");
    // Saved before the callback, so a path outside the folder ends in a null picture.
    if (!path.empty()) KeepCopy(GlobalVariableUtils::SpriteFolderPath(), path, picture->EncodePng());
    // The picture is gone once the callback has returned.
    callback(&*picture);
  });
  if (!delivered) callback(nullptr);
}

std::string MiscUtils::CheckAudio(const std::string& url, const std::string& path) {
  const fs::path folder = GlobalVariableUtils::AudioFolderPath();
  const fs::path file = folder.string() + path;
  if (engine::IsInsideFolder(file, folder) && fs::is_regular_file(file)) return file;
  // The address is returned at once while the copy is fetched, so a later call can find the file.
  RootHost().StartRoutine(DownloadAudio(url, path));
  return url;
}

Routine MiscUtils::DownloadAudio(std::string url, std::string path) {
  const WebCall call = WebRequest::Get(url).SetBodyLimit(kMostAudioBytes).Send();
  co_yield call.Finished();
  UseDownload(url, call.response(), [&](const std::string& bytes) {
    if (!path.empty()) KeepCopy(GlobalVariableUtils::AudioFolderPath(), path, bytes);
  });
}
