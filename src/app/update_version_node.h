// Where start-up hands over when the server has something newer. The game goes on with what is installed.
#pragma once

#include <vector>

#include "app/download_manager.h"
#include "app/start_page.h"

class UpdateVersionNode {
 public:
  static void UpdateApk(const std::string& version, const std::string& apkSize) {
    engine::LogWarning("Version " + version + " is not installed");
    StartPage::Instance()->StartRoutine(StartPage::Instance()->CheckNewVersion(""));
  }

  static void UpdateVersion(std::vector<DownloadManager::BundleInfo> bmbis, const std::string& version,
                            int64_t allFilesLength) {
    engine::LogWarning("The resources of version " + version + " are not installed");
    StartPage::Instance()->ContinueWithVersion("");
  }
};
