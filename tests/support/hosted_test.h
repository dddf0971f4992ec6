// A fixture for code that needs the engine, the desktop host and the packaged assets, but not the whole app.
#pragma once

#include <gmock/gmock.h>

#include "engine/storage/files.h"
#include "platform/desktop/desktop_host.h"
#include "support/test_engine.h"
#include "util/constant_utils.h"
#include "util/misc_utils.h"

struct HostedTest : testing::Test, TestEngine {
  HostedTest() { DesktopHost::Install(); }

  static std::vector<std::filesystem::path> errorLogFiles() {
    return MiscUtils::GetFileInfoFromFolder(ConstantUtils::LogErrorPath(),
                                            MiscUtils::SearchOption::TopDirectoryOnly);
  }
  static std::string errorLog() {
    return errorLogFiles().empty() ? "" : *engine::ReadFile(errorLogFiles()[0]);
  }
};
