/*
 * Stores settings, secrets and the device id, then restarts the engine, damages files or kills a
 * writer, and checks what is read back. The fixture is itself a TestEngine, and restartEngine
 * stands for the next run over the same data folder. Settings reach the disk when a frame is
 * stepped or the engine restarts, so the tests do one of these before they rely on the files. What
 * cannot be read is set aside under a numbered name, and the store begins anew.
 */
#include <csignal>
#include <set>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sanitizer/allocator_interface.h>
#include <sys/file.h>
#include <sys/resource.h>

#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/protected_store.h"
#include "engine/storage/settings_file.h"
#include "engine/storage/settings_store.h"
#include "support/test_engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture for each test, so each begins with an engine of its own.
struct StorageTest : testing::Test, TestEngine {};

TEST_F(StorageTest, SettingsAndTheDeviceIdOutlastARun) {
  const std::string id = Device::UniqueId();
  SettingsStore::SetString("name", "12");
  SettingsStore::SetFloat("volume", 1);
  SettingsStore::SetInt("gone", 1);
  // Saves "gone" first, so that the deletion has to take it out of the file and not just out of
  // memory.
  step();
  SettingsStore::DeleteKey("gone");
  restartEngine();

  EXPECT_EQ(Device::UniqueId(), id);
  EXPECT_EQ(SettingsStore::GetString("name"), "12");
  // The text "12" is not turned into a number: a key of another type gives the fallback.
  EXPECT_EQ(SettingsStore::GetInt("name", -1), -1);
  EXPECT_EQ(SettingsStore::GetFloat("volume"), 1);
  EXPECT_FALSE(SettingsStore::HasKey("gone"));
}

TEST_F(StorageTest, ASettingsFileHoldsLittleBesideWhatItRead) {
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  SettingsFile file(dataFolder() / "few.db");
  file.Write({"name", "volume"}, {{"name", "12"}, {"volume", 1.0f}});
  EXPECT_EQ(file.ReadAll().size(), 2u);
  // Some 40 KiB; room laid out for pages that were never read took 170 KiB more.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - before, 80u << 10);
}

TEST_F(StorageTest, TheDeviceIdComesBackFromWhicheverCopyIsWhole) {
  const std::string id = Device::UniqueId();
  const fs::path plain = dataFolder() / "device-id", copy = dataFolder() / "protected/device-id.sealed";
  // The second restart shows that the plain file was repaired. The third round shows the same of
  // the copy: it was damaged in the second, and now the id can come from nowhere else.
  for (const fs::path& damaged : {plain, copy, plain}) {
    WriteFile(damaged, "0123456789abcdef");
    restartEngine();
    EXPECT_EQ(Device::UniqueId(), id) << damaged;
    restartEngine();
    EXPECT_EQ(ReadFile(plain), id) << damaged;
  }
  // With neither copy whole there is nothing to restore, and a new id is made.
  WriteFile(plain, "");
  fs::remove(copy);
  restartEngine();
  EXPECT_NE(Device::UniqueId(), id);
}

TEST_F(StorageTest, AKillLeavesWhatTheLastWholeFrameSet) {
  SettingsStore::SetInt("gold", 1);
  step();
  SettingsStore::SetInt("gold", 2);
  const TemporaryFolder atTheKill;
  // Copied while the engine still runs, with 2 set but no frame stepped since: this is what a kill
  // at this moment would leave.
  fs::copy(dataFolder(), atTheKill.path());

  EXPECT_EQ(SettingsFile(atTheKill.path() / "settings.db").ReadAll(), (SettingsFile::Values{{"gold", 1}}));
}

/// The names of the files in and below the data folder.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

/// As a disk with 64 bytes left would, with the signal that kills a program writing past a limit.
void WriteOnAFullDisk(const std::function<void()>& write) {
  // For the child process of a death test, as the limits stay and the process ends here. A core
  // limit of 0 keeps the kill from leaving a core file.
  const rlimit none{};
  const rlimit small{.rlim_cur = 64, .rlim_max = 64};
  setrlimit(RLIMIT_CORE, &none);
  setrlimit(RLIMIT_FSIZE, &small);
  // The default action of SIGXFSZ ends the process; were the signal ignored, the write would just
  // fail with an error.
  std::signal(SIGXFSZ, SIG_DFL);
  write();
  // Reached if the write was not cut short; the test then sees a plain exit in place of the signal
  // and fails.
  std::_Exit(0);
}

TEST_F(StorageTest, AWriteThatAKillCutShortLeavesNothingOnceTheGameStartsAgain) {
  ProtectedStore::Set("token", "short");
  restartEngine();
  // The disk's limit kills the writer halfway through the new file, between its draft and its rename.
  EXPECT_EXIT(WriteOnAFullDisk([] { ProtectedStore::Set("token", std::string(4096, 's')); }),
              testing::KilledBySignal(SIGXFSZ), "");
  std::set<std::string> cut = FilesIn(dataFolder());
  // Leaves the names of drafts alone, to show that the kill left one behind.
  std::erase_if(cut, [](const std::string& name) { return name.find(".draft-") == std::string::npos; });
  ASSERT_EQ(cut.size(), 1u);

  // Beside it, what only looks like a draft, and a draft that another run is writing.
  for (const char* name : {"notes.draft-12345", "notes.draft-123456.txt", "recordings/a.wav.draft-"})
    WriteFile(dataFolder() / name, "kept");
  const fs::path writing = dataFolder() / "recordings/b.wav.draft-Ab12Cd";
  WriteFile(writing, "kept");
  // The lock belongs to this opening of the file, so it also holds against the engine's own
  // opening in the same process. It must last through the restart, and closing the file lets it
  // go.
  const int writer = open(writing.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  const std::set<std::string> others = FilesIn(dataFolder());

  restartEngine();
  close(writer);
  std::set<std::string> expected = others;
  expected.erase(*cut.begin());
  EXPECT_EQ(FilesIn(dataFolder()), expected);
  EXPECT_EQ(ProtectedStore::Get("token"), "short");
}

TEST_F(StorageTest, ADamagedStoreIsSetAsideEachTime) {
  const fs::path file = dataFolder() / "settings.db";
  const std::string rubbish = std::string(5000, 'x');
  const std::function<void()> damages[] = {
      [&] { WriteFile(file, rubbish); },
      [&] { WriteFile(file, ""); },
      [&] { fs::remove(file), fs::create_directories(file / "inside"); },
  };
  for (int number = 1; const std::function<void()>& damage : damages) {
    const fs::path aside = dataFolder() / fmt::format("settings.db.damaged-{}", number++);
    damage();
    // A damaged store reads as empty and takes new values at once, without a restart.
    EXPECT_FALSE(SettingsStore::HasKey("gold")) << aside;
    SettingsStore::SetInt("gold", 7);
    restartEngine();
    EXPECT_EQ(SettingsStore::GetInt("gold"), 7) << aside;
    EXPECT_TRUE(fs::exists(aside)) << aside;
    // The check above opened the new store; another run lets the next damage be there before the
    // store is opened.
    restartEngine();
  }
  EXPECT_EQ(ReadFile(dataFolder() / "settings.db.damaged-1"), rubbish);
  EXPECT_TRUE(fs::is_directory(dataFolder() / "settings.db.damaged-3/inside"));
}

TEST_F(StorageTest, AFailedSaveIsReportedOnceAndTriedAgain) {
  // A folder where the database's write-ahead log belongs makes both reading and saving fail.
  fs::create_directory(dataFolder() / "settings.db-wal");
  SettingsStore::SetInt("gold", 8);
  runFor(5);
  // One error for the reading and one for the saving, though five seconds leave time for further
  // tries.
  EXPECT_THAT(takeErrors(), testing::ElementsAre(testing::HasSubstr("read"), testing::HasSubstr("saved")));
  fs::remove(dataFolder() / "settings.db-wal");
  // The value was still held in memory, so it can be saved now that the way is clear.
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
    // Compared for equality, so a right given to the group or to others fails as well.
    EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(*ReadFile(file), testing::Not(testing::HasSubstr("sesame")));
  }

  const fs::path file = dataFolder() / "protected/token.sealed";
  // One byte added at the end is enough for the whole secret to be refused; it then reads as
  // empty, like a deleted one.
  WriteFile(file, *ReadFile(file) + "!");
  restartEngine();
  EXPECT_EQ(ProtectedStore::Get("token"), "");

  // A file where their folder belongs is set aside, as a damaged store is.
  fs::remove_all(dataFolder() / "protected");
  WriteFile(dataFolder() / "protected", "in the way");
  restartEngine();
  ProtectedStore::Set("token", "open sesame");
  restartEngine();
  EXPECT_EQ(ProtectedStore::Get("token"), "open sesame");
  EXPECT_EQ(ReadFile(dataFolder() / "protected.damaged-1"), "in the way");
}

}  // namespace
}  // namespace engine
