// The progress screen of an update: of the package, which the host then installs, or of the bundles.
#pragma once

#include <string>
#include <vector>

#include "app/download_manager.h"
#include "framework/node.h"
#include "framework/tips.h"

/// Decides what follows when the host cannot install the package.
enum class PackageOffer : uint8_t { Forced, AtStartUp, OnRequest };

class UpdateVersionNode : public Node {
 public:
  /// `apkSize` is in megabytes, as the server wrote it.
  static void UpdateApk(const std::string& version, const std::string& apkSize,
                        PackageOffer offer = PackageOffer::Forced);
  /// Afterwards start-up goes on, and records `version`.
  static void UpdateVersion(std::vector<BundleInfo> bmbis, const std::string& version,
                            int64_t allFilesLength);

 protected:
  void Update() override;
  double NextWork() const override { return askAgain_ ? 0 : INFINITY; }

 private:
  /// On carrier data the player must agree first, or quit.
  void DownloadIfAllowed(const std::string& megabytes, const Action& download);
  /// Shows a tip, again and again until the player answers it: this screen has no other way out.
  void Insist(void (*show)(tips::Prompt), tips::Prompt prompt);

  void BigVersionUpdate(const std::string& version, const std::string& size);
  void DownloadAPK(const std::string& version, const std::string& size);
  void InstallAPP(const std::string& path);
  void OnCannotInstall(const std::string& path);
  /// The package, offered or on its way, is larger than the room on the disk.
  void OnNoRoom(const std::string& version, const std::string& size, int64_t needed);
  /// What came is not the package offered: it would have gone past the size offered.
  void OnLargerThanOffered(const std::string& version, const std::string& size);
  /// A forced package may be tried again or the game left; any other is closed, and the game goes on.
  void GiveUp(const std::string& why, const Action& retry);
  void VersionUpdate(const std::vector<BundleInfo>& bmbis, const std::string& version,
                     int64_t allFilesLength);
  void DownloadFiles(const std::vector<BundleInfo>& bmbis, const std::string& version,
                     int64_t allFilesLength);
  DownloadManager::Progress ShowingProgress(const std::string& describe, int64_t fileAllLength);
  void RefreshUpdateProgress(const std::string& describe, float progress, int64_t fileAllLength);

  Ref<SceneObject> onLineIcon_, offLineIcon_;
  Ref<Text> describeTxt_, progressTxt_, progressNumTxt_;
  Ref<Image> downLoadingProgress_;
  PackageOffer offer_ = PackageOffer::Forced;
  Action askAgain_;

  TEMPLATE_FIELDS(UpdateVersionNode, Node, onLineIcon_, offLineIcon_, describeTxt_, progressTxt_,
                  progressNumTxt_, downLoadingProgress_)
};
