#include "server/game/database.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <sqlite3.h>

namespace server {
namespace {

// Kept in the file as `user_version`. Raising it needs both a change to `kSchema`, for new stores,
// and an upgrade step in the constructor, for old ones.
constexpr int kSchemaVersion = 3;
// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Days are counted from 1970-01-01, in local time.
constexpr char kSchema[] = R"(
CREATE TABLE players (
  id INTEGER PRIMARY KEY, sample INTEGER DEFAULT 0, created_at INTEGER, created_day INTEGER,
  nick TEXT, avatar TEXT, bgm TEXT, sex INTEGER DEFAULT -1, birthday INTEGER, password TEXT,
  gold INTEGER DEFAULT 0 CHECK (gold >= 0), vip INTEGER DEFAULT 0, bulbs INTEGER DEFAULT 0, rockets INTEGER DEFAULT 0,
  stars INTEGER DEFAULT 0, pictures INTEGER DEFAULT 0, play_time INTEGER DEFAULT 0);
CREATE TABLE identities (kind INTEGER, name TEXT, player INTEGER, PRIMARY KEY (kind, name), UNIQUE (player, kind));
CREATE TABLE tokens (digest TEXT PRIMARY KEY, player INTEGER);
CREATE TABLE devices (name TEXT PRIMARY KEY);
CREATE TABLE marks (player INTEGER, kind TEXT, name TEXT, PRIMARY KEY (player, kind, name));
CREATE TABLE levels (
  player INTEGER, country INTEGER, level INTEGER, stars INTEGER DEFAULT 0, solved INTEGER DEFAULT 0,
  PRIMARY KEY (player, country, level));
CREATE TABLE plays (
  id INTEGER PRIMARY KEY, player INTEGER, country INTEGER, level INTEGER,
  settled_day INTEGER, won INTEGER DEFAULT 0, play_time INTEGER DEFAULT 0);
CREATE INDEX plays_by_player ON plays (player, country);
CREATE TABLE country_pictures (player INTEGER, country INTEGER, picture TEXT, PRIMARY KEY (player, country));
CREATE TABLE goods_progress (player INTEGER, good INTEGER, made INTEGER, PRIMARY KEY (player, good));
CREATE TABLE orders (id TEXT PRIMARY KEY, player INTEGER, sku INTEGER, gold INTEGER, paid INTEGER DEFAULT 0);
CREATE TABLE sign_ins (player INTEGER, day INTEGER, type INTEGER, good INTEGER, count INTEGER, PRIMARY KEY (player, day));
CREATE TABLE friends (player INTEGER, friend INTEGER, PRIMARY KEY (player, friend));
CREATE INDEX players_by_standing ON players (stars DESC, pictures DESC, play_time, id);

INSERT INTO players (id, sample, nick, sex, stars, pictures, play_time) VALUES
  (100001, 1, '橘子汽水', 1, 276, 98, 41400), (100002, 1, '阿澈', 0, 203, 75, 30900),
  (100003, 1, '小满', 1, 158, 56, 19800), (100004, 1, '山海旅人', 0, 104, 41, 13500),
  (100005, 1, 'Mango布丁', 1, 67, 24, 6300), (100006, 1, '老周', 0, 35, 14, 3060),
  (100007, 1, '木棉花开', 1, 16, 6, 1080), (100008, 1, '路过的风', 0, 5, 2, 300);
)";

// Version 1 named the seeded players "Sample Ana" and so on, in Latin letters among Chinese ones.
constexpr char kNicknamesOfVersion2[] = R"(
UPDATE players SET nick = CASE nick
  WHEN 'Sample Ana' THEN '橘子汽水'
  WHEN 'Sample Omar' THEN '阿澈'
  WHEN 'Sample Priya' THEN '小满'
  WHEN 'Sample Nikos' THEN '山海旅人'
  WHEN 'Sample Mei' THEN 'Mango布丁'
  WHEN 'Sample Diego' THEN '老周'
  WHEN 'Sample Layla' THEN '木棉花开'
  WHEN 'Sample Ravi' THEN '路过的风'
  ELSE nick END
WHERE sample = 1;
)";

// The ranking's best rows, read from an index in place of sorting every player.
constexpr char kStandingsOfVersion3[] =
    "CREATE INDEX IF NOT EXISTS players_by_standing ON players (stars DESC, pictures DESC, play_time, id);";

namespace fs = std::filesystem;

/// SQLite takes an empty file for a new store, and so would begin again without a word, every player gone.
std::optional<std::string> WhyHollow(const fs::path& file) {
  std::error_code failed;
  const fs::file_status status = fs::status(file, failed);
  // A missing file is the normal first start, and SQLite will create it.
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) return "it is not a file";
  return fs::file_size(file, failed) == 0 ? std::optional("it is empty") : std::nullopt;
}

/// With its journal, under the first free name.
fs::path SetAside(const fs::path& file) {
  std::string aside;
  // The empty name forces a first turn. For `server.db` it tries `server.db.damaged-1`, then
  // `server.db.damaged-2`, until one is free.
  for (int number = 1; aside.empty() || fs::exists(aside); ++number) {
    aside = fmt::format("{}.damaged-{}", file.string(), number);
  }
  // A journal left behind would lie beside the new store under the name that SQLite looks for. The
  // main file moves last: if the process dies midway, the hollow file is still in place and the
  // next start sets it aside again.
  for (const char* suffix : {"-wal", "-shm", ""}) {
    if (fs::exists(file.string() + suffix)) fs::rename(file.string() + suffix, aside + suffix);
  }
  return aside;
}

}  // namespace

Database::Database(const fs::path& file, bool syncCommits, const std::function<void(const std::string&)>& say)
    : file_(file), handle_(nullptr, sqlite3_close) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  // Must come before the open, which would quietly accept an empty file.
  if (const std::optional<std::string> why = WhyHollow(file)) {
    const fs::path aside = SetAside(file);
    if (say)
      say(fmt::format("{} is damaged ({}); it is kept as {}, and a new store begins", file.string(), *why,
                      aside.string()));
  }
  sqlite3* opened = nullptr;
  const int status = sqlite3_open(file.c_str(), &opened);
  // SQLite can hand out a handle even when opening fails. It is owned first, so that it is closed
  // if `Check` throws, and so that `Check` can read the message from it.
  handle_.reset(opened);
  Check(status);
  sqlite3_busy_timeout(opened, kBusyTimeoutMs);
  Run(syncCommits ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
  Run("PRAGMA journal_mode = WAL");

  // The version is written in the same transaction as the tables, so an upgrade that fails leaves
  // the old version and is tried again at the next start.
  Transact([this] {
    const int64_t version = Number("PRAGMA user_version");
    if (version > kSchemaVersion) throw std::runtime_error(file_.string() + " was written by a newer server");
    // A new file reads as version 0. It gets the present schema at once, index and nicknames
    // included, and skips the upgrades.
    if (version == 0) Run(fmt::format("{} PRAGMA user_version = {}", kSchema, kSchemaVersion).c_str());
    if (version == 1) Run(kNicknamesOfVersion2);
    // Version 1 passes through both steps, version 2 only through this one; both end at 3.
    if (version == 1 || version == 2)
      Run(fmt::format("{} PRAGMA user_version = {}", kStandingsOfVersion3, kSchemaVersion).c_str());
  });
}

std::vector<Database::Row> Database::Query(const std::string& sql, Values values) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(handle_.get(), sql.c_str(), -1, &statement, nullptr));
  // Finalizes the statement on every way out, also when a bind or a step throws.
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);

  // SQLite numbers its parameters from 1.
  for (int index = 1; const auto& value : values) {
    const auto* text = std::get_if<std::string_view>(&value);
    // `SQLITE_STATIC` means that SQLite keeps no copy, so the caller's text must stay alive until
    // the statement is finalized, at the end of this method.
    Check(text ? sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                   SQLITE_STATIC)
               : sqlite3_bind_int64(statement, index, std::get<int64_t>(value)));
    ++index;
  }

  std::vector<Row> rows;
  int status = SQLITE_OK;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    Row& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      // Each cell is kept in both forms, so a `Row` can be read either way: an integer 276 is
      // stored as 276 and "276". NULL gives 0 and a null pointer, hence the empty text.
      const int64_t number = sqlite3_column_int64(statement, column);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      row.cells_.emplace_back(number, text ? text : "");
    }
  }
  // `SQLITE_DONE` is the good end, but `Check` accepts only `SQLITE_OK`, so it must not be passed
  // on.
  if (status != SQLITE_DONE) Check(status);
  return rows;
}

// A missing row, a NULL and a stored 0 all look the same here. Use `Query` where the difference
// matters.
int64_t Database::Number(const std::string& sql, Values values) {
  const std::vector<Row> rows = Query(sql, values);
  return rows.empty() ? 0 : rows.front().Long(0);
}

std::string Database::Text(const std::string& sql, Values values) {
  const std::vector<Row> rows = Query(sql, values);
  return rows.empty() ? "" : rows.front().Text(0);
}

bool Database::Change(const std::string& sql, Values values) {
  Query(sql, values);
  // SQLite keeps this count from the latest INSERT, UPDATE or DELETE, so only such statements may
  // be passed: after any other, an older count would be read. A row set to the value it already
  // had counts as changed.
  return sqlite3_changes(handle_.get()) > 0;
}

void Database::Run(const char* script) {
  Check(sqlite3_exec(handle_.get(), script, nullptr, nullptr, nullptr));
}

// Unchecked: after some errors SQLite has rolled back by itself.
void Database::RollBack() { sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

void Database::Check(int status) const {
  if (status == SQLITE_OK) return;
  // The message is that of the handle's latest call, so check a status before making another.
  throw std::runtime_error(fmt::format("{}: {}", file_.string(), sqlite3_errmsg(handle_.get())));
}

}  // namespace server
