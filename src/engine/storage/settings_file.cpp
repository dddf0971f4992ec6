#include "engine/storage/settings_file.h"

#include <sqlite3.h>

namespace engine {

constexpr int kBusyMilliseconds = 200;

namespace {

/// SQLite lays out room for twenty pages in each cache as it makes it, some 85 KiB written for the file's
/// cache and as much for the one its check of the pages works in, where the settings fill a page or two.
/// Without that room, it takes each page as it reads it. A setting of the whole library, which holds only
/// if it comes before the library first starts.
void TakePagesAsTheyAreRead() {
  static const int taken = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  (void)taken;
}

}  // namespace

class SettingsFile::Statement {
 public:
  Statement(SettingsFile& file, const char* sql) : file_(file) {
    file.Check(sqlite3_prepare_v2(file.database_.get(), sql, -1, &statement_, nullptr));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
  void Bind(int index, float value) { sqlite3_bind_double(statement_, index, value); }
  void Bind(int index, const std::string& value) {
    sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  /// True when it gave a row.
  bool Step() {
    const int code = sqlite3_step(statement_);
    if (code != SQLITE_ROW && code != SQLITE_DONE) file_.Check(code);
    return code == SQLITE_ROW;
  }

  std::string Text(int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(statement_, column)) : "";
  }

  Value Column(int column) {
    const int type = sqlite3_column_type(statement_, column);
    if (type == SQLITE_INTEGER) return sqlite3_column_int(statement_, column);
    if (type == SQLITE_FLOAT) return static_cast<float>(sqlite3_column_double(statement_, column));
    return Text(column);
  }

 private:
  SettingsFile& file_;
  sqlite3_stmt* statement_ = nullptr;
};

SettingsFile::SettingsFile(const std::filesystem::path& file) : database_(nullptr, sqlite3_close) {
  TakePagesAsTheyAreRead();
  sqlite3* opened = nullptr;
  const int code = sqlite3_open(file.c_str(), &opened);
  database_.reset(opened);
  Check(code);
  sqlite3_busy_timeout(opened, kBusyMilliseconds);
  // With a write-ahead log a commit survives a kill, yet does not wait for the disk.
  Run("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
}

SettingsFile::Values SettingsFile::ReadAll() {
  Statement check(*this, "PRAGMA quick_check");
  if (!check.Step() || check.Text(0) != "ok") throw Error("its pages do not add up", true);

  Values values;
  for (Statement rows(*this, "SELECT key, value FROM settings"); rows.Step();)
    values[rows.Text(0)] = rows.Column(1);
  return values;
}

void SettingsFile::Write(const std::set<std::string>& keys, const Values& values) {
  Run("BEGIN IMMEDIATE");
  try {
    for (const std::string& key : keys) {
      const auto found = values.find(key);
      const bool kept = found != values.end();
      Statement change(*this,
                       kept ? "REPLACE INTO settings VALUES (?, ?)" : "DELETE FROM settings WHERE key = ?");
      change.Bind(1, key);
      if (kept) std::visit([&](const auto& value) { change.Bind(2, value); }, found->second);
      change.Step();
    }
    Run("COMMIT");
  } catch (const Error&) {
    sqlite3_exec(database_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SettingsFile::Check(int code) const {
  if (code == SQLITE_OK) return;
  // Our statements are fixed, so a plain error means that the table is not ours.
  throw Error(sqlite3_errmsg(database_.get()),
              code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR);
}

void SettingsFile::Run(const char* sql) {
  Check(sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr));
}

}  // namespace engine
