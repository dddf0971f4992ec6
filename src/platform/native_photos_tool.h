// The bridge that saves pictures into the photo folder, and picks them from the gallery or the camera.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bridge.h"
#include "platform/native_permission_tool.h"

class NativePhotosTool : public Bridge<NativePhotosTool> {
 public:
  static constexpr const char* kName = "NativePhotosTool";
  /// Hears the path of the picked picture.
  using PickCallback = Callback<const std::string&>;

  /// A phone's own; on a desktop, "DCIM" in the data folder.
  static std::filesystem::path PhotoFolder();

  void Init() { npObj_ = GetHostInstance(host_class::Photos()); }

  /// Saves it as a new PNG file once the storage permission is held. A tip tells how that went.
  void SavePicture(engine::Picture texture);
  /// Makes the phone's gallery show a new file.
  void SavePicture(const std::string& path) const;
  /// Saves the last picture again, as a JPEG among the camera's.
  bool SaveTexture() const;

  /// Without the permission a pick does nothing, and must be made again.
  void PickSystemPhoto(PickCallback act);
  void PickSystemHolePhoto(PickCallback act);
  void OpenSystemCamera(PickCallback act);
  bool IsHaveCamera() const { return !npObj_ || npObj_.Call<int32_t>("HaveCameras") > 0; }

  // For iOS.
  void SetIOSSaveCapturePath(std::string path) { iosJustSavedCapturePath_ = std::move(path); }
  /// Gives the file's path. Of `fileName` only the last part counts.
  std::string IOSCapture(const std::string& fileName, const Action& callBack) const;
  void IOSSaveCapture(const std::string& path) const {}
  void SavePhotosResult(bool isSuccess) const;

  /// Runs when a permission request is over.
  Action ClosePhotoMenu;

 protected:
  void OnFirstUse() override;

 private:
  void Pick(const std::vector<PermissionCode>& permissions, const char* method, PickCallback act);
  void GetTakeImagePath(const std::string& imagePath) const;
  void SaveSharePicture();
  Routine AnnounceSaved(std::string path);

  engine::HostObject npObj_;
  PickCallback SetHeadAct_;
  engine::Picture tmpTexture_;
  bool isWaitingToSave_ = false;
  std::string iosJustSavedCapturePath_;
};
