#include <gmock/gmock.h>

#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/protected_store.h"
#include "engine/storage/settings_file.h"
#include "engine/storage/settings_store.h"
#include "support/test_engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct StorageTest : testing::Test, TestEngine {};

TEST_F(StorageTest, SettingsAndTheDeviceIdOutlastARun) {
  const std::string id = Device::UniqueId();
  SettingsStore::SetString("name", "12");
  SettingsStore::SetFloat("volume", 1);
  SettingsStore::SetInt("gone", 1);
  step();
  SettingsStore::DeleteKey("gone");
  restartEngine();

  EXPECT_EQ(Device::UniqueId(), id);
  EXPECT_EQ(SettingsStore::GetString("name"), "12");
  EXPECT_EQ(SettingsStore::GetInt("name", -1), -1);
  EXPECT_EQ(SettingsStore::GetFloat("volume"), 1);
  EXPECT_FALSE(SettingsStore::HasKey("gone"));
}

TEST_F(StorageTest, AKillLeavesWhatTheLastWholeFrameSet) {
  SettingsStore::SetInt("gold", 1);
  step();
  SettingsStore::SetInt("gold", 2);
  const TemporaryFolder atTheKill;
  fs::copy(dataFolder(), atTheKill.path());

  EXPECT_EQ(SettingsFile(atTheKill.path() / "settings.db").ReadAll(), (SettingsFile::Values{{"gold", 1}}));
}

TEST_F(StorageTest, ADamagedStoreIsSetAsideEachTime) {
  for (const char* aside : {"settings.db.damaged-1", "settings.db.damaged-2"}) {
    const std::string rubbish = std::string(5000, 'x') + aside;
    WriteFile(dataFolder() / "settings.db", rubbish);
    EXPECT_FALSE(SettingsStore::HasKey("gold"));
    SettingsStore::SetInt("gold", 7);
    restartEngine();
    EXPECT_EQ(SettingsStore::GetInt("gold"), 7);
    EXPECT_EQ(ReadFile(dataFolder() / aside), rubbish);
    restartEngine();
  }
}

TEST_F(StorageTest, AFailedSaveIsReportedOnceAndTriedAgain) {
  fs::create_directory(dataFolder() / "settings.db");
  SettingsStore::SetInt("gold", 8);
  runFor(5);
  EXPECT_THAT(takeErrors(), testing::ElementsAre(testing::HasSubstr("read"), testing::HasSubstr("saved")));
  fs::remove(dataFolder() / "settings.db");
  restartEngine();
  EXPECT_EQ(SettingsStore::GetInt("gold"), 8);
}

TEST_F(StorageTest, ASecretIsKeptUnreadableAndRefusedWhenTamperedWith) {
  ProtectedStore::Set("token", "open sesame");
  ProtectedStore::Set("../old", "x");
  ProtectedStore::Delete("../old");
  restartEngine();
  EXPECT_EQ(ProtectedStore::Get("token"), "open sesame");
  EXPECT_EQ(ProtectedStore::Get("../old"), "");
  for (const auto& file : fs::recursive_directory_iterator(dataFolder())) {
    if (file.is_directory()) continue;
    EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(*ReadFile(file), testing::Not(testing::HasSubstr("sesame")));
  }

  const fs::path file = dataFolder() / "protected/token.sealed";
  WriteFile(file, *ReadFile(file) + "!");
  restartEngine();
  EXPECT_EQ(ProtectedStore::Get("token"), "");
}

}  // namespace
}  // namespace engine
