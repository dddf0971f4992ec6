/*
 * Keeps the settings in memory and carries what changed to the SQLite file. One shared Store,
 * which the static SettingsStore functions forward to, loads the file when it is made; reads are
 * then answered from its map alone. Set, Delete and DeleteAll alter the map and note the key in
 * changed_. Commit, called at frame ends and on destruction, hands both to SettingsFile::Write,
 * which deletes a noted key that the map lacks. A failed write keeps the noted keys and delays the
 * next try.
 */
#include "engine/storage/settings_store.h"

#include <fmt/format.h>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr double kRetrySeconds = 2;

class Store : public Tracked {
 public:
  Store() {
    Engine::Current().frameEnds += Bind(this, [this] {
      if (Clock::RealTime() >= retryAt_) Commit();
    });
    Engine::Current().nextWork += Bind(this, [this](double& next) {
      if (!changed_.empty()) next = std::min(next, retryAt_);
    });
    try {
      Load();
    } catch (const std::exception& error) {
      LogError(fmt::format("{} cannot be read: {}", path_.string(), error.what()));
    }
  }
  // Ignores retryAt_, so changes that wait for a retry get one last try.
  ~Store() override { Commit(); }

  template <class T>
  T Get(const std::string& key, const T& fallback) const {
    const auto found = values_.find(key);
    // get_if gives null when the variant holds another type, so an int 1 read as a float yields
    // the fallback, not 1.0.
    const T* value = found == values_.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
  }

  void Set(const std::string& key, SettingsFile::Value value) {
    // Variants compare by type first: setting 1.0f over an int 1 is a change, while setting the
    // same int again costs no write.
    if (const auto old = values_.find(key); old != values_.end() && old->second == value) return;
    values_[key] = std::move(value);
    changed_.insert(key);
  }

  bool Has(const std::string& key) const { return values_.contains(key); }

  Event<const fs::path&> unsaved;

  void Delete(const std::string& key) {
    if (values_.erase(key)) changed_.insert(key);
  }

  void DeleteAll() {
    // The exchange empties values_ while the loop still holds the old map, so each old key is
    // noted as changed but has no value, which Commit turns into a deletion.
    for (const auto& [key, value] : std::exchange(values_, {})) changed_.insert(key);
  }

 private:
  void Load() {
    // SQLite would take an empty file for a new store, and cannot open a folder at all.
    std::error_code failed;
    const fs::file_status status = fs::status(path_, failed);
    const bool isFolder = fs::exists(status) && !fs::is_regular_file(status);
    if (isFolder || (fs::exists(status) && fs::file_size(path_, failed) == 0)) {
      const fs::path aside = SetAside();
      LogWarning(fmt::format("{} is damaged ({}); it is kept as {}", path_.string(),
                             isFolder ? "it is not a file" : "it is empty", aside.string()));
    }
    try {
      values_ = file_.emplace(path_).ReadAll();
    } catch (const SettingsFile::Error& error) {
      // Closes the connection before the file is moved. file_ then stays empty, and Commit opens a
      // new one when there is something to save.
      file_.reset();
      if (!error.damaged) throw;
      const fs::path aside = SetAside();
      LogWarning(
          fmt::format("{} is damaged ({}); it is kept as {}", path_.string(), error.what(), aside.string()));
    }
  }

  fs::path SetAside() const { return engine::SetAside(path_, {"-wal", "-shm"}); }

  /// After a failure the changes stay in memory for another try.
  void Commit() {
    if (changed_.empty()) return;
    try {
      if (!file_) file_.emplace(path_);
      file_->Write(changed_, values_);
      changed_.clear();
      retryAt_ = 0;
    } catch (const SettingsFile::Error& error) {
      // retryAt_ is still 0 only at the first failure since a success, so a lasting fault is
      // logged once. Failing at 10 sets it to 12, and frame ends before 12 skip the save.
      if (retryAt_ == 0) LogError(fmt::format("{} cannot be saved: {}", path_.string(), error.what()));
      retryAt_ = Clock::RealTime() + kRetrySeconds;
      if (!std::exchange(toldUnsaved_, true)) unsaved(path_);
    }
  }

  const fs::path path_ = Engine::Current().dataFolder() / "settings.db";
  std::optional<SettingsFile> file_;
  SettingsFile::Values values_;
  std::set<std::string> changed_;
  double retryAt_ = 0;
  bool toldUnsaved_ = false;
};

}  // namespace

int SettingsStore::GetInt(const std::string& key, int fallback) { return Shared<Store>().Get(key, fallback); }
float SettingsStore::GetFloat(const std::string& key, float fallback) {
  return Shared<Store>().Get(key, fallback);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) {
  return Shared<Store>().Get(key, fallback);
}

void SettingsStore::SetInt(const std::string& key, int value) { Shared<Store>().Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Shared<Store>().Set(key, value); }
void SettingsStore::SetString(const std::string& key, std::string value) {
  Shared<Store>().Set(key, std::move(value));
}

bool SettingsStore::HasKey(const std::string& key) { return Shared<Store>().Has(key); }
void SettingsStore::DeleteKey(const std::string& key) { Shared<Store>().Delete(key); }
void SettingsStore::DeleteAll() { Shared<Store>().DeleteAll(); }
Event<const fs::path&>& SettingsStore::unsaved() { return Shared<Store>().unsaved; }

}  // namespace engine
