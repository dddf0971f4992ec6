/*
 * Saves pictures and picks them, with the host's answers arriving later as messages. A save parks
 * the picture in `tmpTexture_` and asks for the storage permission; the writing follows at once if
 * it is held, or else when the host sends `kSaveAnswer`. Once the file is written, a routine waits
 * a moment, tells the gallery and shows the tip. A pick leaves its callback in `SetHeadAct_` until
 * the host sends a path.
 */
#include "platform/native_photos_tool.h"

#include "engine/device/device.h"
#include "engine/engine.h"
#include "engine/secure_random.h"
#include "framework/tips.h"
#include "platform/host_player.h"
#include "platform/unused_path.h"
#include "text/platform.h"
#include "util/date_time.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

namespace {

namespace fs = std::filesystem;
using enum PermissionCode;

constexpr const char* kSaveAnswer = "SaveSharePicture";
// Seconds between writing the file and telling the gallery; the success tip waits as long.
constexpr double kMediaRefreshDelay = 0.2;

}  // namespace

fs::path NativePhotosTool::PhotoFolder() {
  const bool android = engine::Device::platform() == engine::Platform::Android;
  return (android ? "/sdcard" : engine::Engine::Current().dataFolder()) / "DCIM";
}

void NativePhotosTool::OnFirstUse() {
  Listen("GetTakeImagePath", Bind(this, &NativePhotosTool::GetTakeImagePath));
  Listen("LogMessage", [](const std::string& msg) { LogUtils::Log("Android Log :" + msg); });
  // The lambda reads `ClosePhotoMenu` when the answer arrives, so the action may be set or changed
  // after this runs.
  Listen("RequestPermissionOver", Bind(this, [this] { ClosePhotoMenu(); }));
  Listen(kSaveAnswer, Bind(this, &NativePhotosTool::SaveSharePicture));
}

void NativePhotosTool::SavePicture(engine::Picture texture) {
  // The picture stays here after it is saved, which is what lets `SaveTexture` write it again.
  tmpTexture_ = std::move(texture);
  // Set before the request, since `SaveSharePicture` tests it on both ways there: the direct call
  // below and the host's answer.
  isWaitingToSave_ = true;
  if (NativePermissionTool::Instance().RequestPermission(WRITE_EXTERNAL_STORAGE, kName, kSaveAnswer))
    SaveSharePicture();
}

void NativePhotosTool::SaveSharePicture() {
  // Testing the flag also clears it, so a repeated answer does not write a second file.
  if (!std::exchange(isWaitingToSave_, false)) return engine::LogWarning("no picture is waiting to be saved");
  const fs::path file = UnusedPath(PhotoFolder(), FormatDateTime(LocalNow(), "IMG_%Y%m%d_%H%M%S"), ".PNG");
  if (tmpTexture_.empty() || !MiscUtils::CreateBytesFile(file, tmpTexture_.EncodePng()))
    return SavePhotosResult(false);
  StartRoutine(AnnounceSaved(file));
}

// The path is taken by value because the routine goes on after the caller's `file` is gone.
Routine NativePhotosTool::AnnounceSaved(std::string path) {
  co_yield Wait::Seconds(kMediaRefreshDelay);
  SavePicture(path);
  SavePhotosResult(true);
}

void NativePhotosTool::SavePicture(const std::string& path) const {
  engine::HostClass(host_class::kBitmapTools).New().Call("refreshMedia", HostPlayer::CurrentActivity(), path);
}

bool NativePhotosTool::SaveTexture() const {
  const fs::path file = PhotoFolder() / "Camera" / (engine::NewGuid() + ".jpg");
  const bool saved = !tmpTexture_.empty() && MiscUtils::CreateBytesFile(file, tmpTexture_.EncodeJpeg());
  SavePhotosResult(saved);
  return saved;
}

void NativePhotosTool::SavePhotosResult(bool isSuccess) const {
  tips::Notice(isSuccess ? text::kPictureSaved : text::kPictureNotSaved);
}

void NativePhotosTool::PickSystemPhoto(PickCallback act) {
  Pick({WRITE_EXTERNAL_STORAGE, CAMERA}, "OpenPhoto", std::move(act));
}

void NativePhotosTool::PickSystemHolePhoto(PickCallback act) {
  Pick({WRITE_EXTERNAL_STORAGE}, "OpenPhotoGetHolePic", std::move(act));
}

void NativePhotosTool::OpenSystemCamera(PickCallback act) {
  // Without a host object `IsHaveCamera` is true, so no tip shows and `Pick` returns quietly.
  if (!IsHaveCamera()) return tips::Notice(text::kNoCamera);
  Pick({WRITE_EXTERNAL_STORAGE}, "OpenCamera", std::move(act));
}

void NativePhotosTool::Pick(const std::vector<PermissionCode>& permissions, const char* method,
                            PickCallback act) {
  // The request names no object or method, so the host has nothing to call on a later grant.
  if (!npObj_ || !NativePermissionTool::Instance().RequestPermission(permissions)) return;
  npObj_.Call(method);
  // There is one slot, so a newer pick replaces the callback of one still open.
  SetHeadAct_ = std::move(act);
}

void NativePhotosTool::GetTakeImagePath(const std::string& imagePath) const {
  LogUtils::Log("Photo GetTakeImagePath,imagePath is " + imagePath);
  // The host reports failure in the text itself: an answer that is empty or has "Fail" anywhere in
  // it does not reach the callback.
  if (imagePath.empty() || imagePath.find("Fail") != std::string::npos) return tips::Notice("");
  SetHeadAct_(imagePath);
}

std::string NativePhotosTool::IOSCapture(const std::string& fileName, const Action& callBack) const {
  const fs::path file = engine::Engine::Current().dataFolder() / fs::path(fileName).filename();
  MiscUtils::CreateBytesFile(file, Screen::Capture().EncodePng());
  callBack();
  return file;
}
