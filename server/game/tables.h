// What the server needs of the client's own tables. The client deducts prices by itself, so the two must
// agree.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

class FileStore;

inline constexpr int kMostStars = 3;

struct Level {
  enum class Kind { Normal, Special, Tutorial };
  /// Who must watch a video to open it.
  enum class Video { Nobody, AllButVip, Everybody };

  int id = 0;
  int area = 0;
  Kind kind = Kind::Normal;
  Video video = Video::Nobody;
  bool vipOnly = false;
  bool openAtFirst = false;
  std::vector<int> starGold;  ///< By the number of stars, 0 to 3.
  int specialGold = 0;
};

struct Area {
  int id = 0;
  int price = 0;
};

struct Country {
  int id = 0;
  int price = 0;
  std::vector<Level> levels;
  std::vector<Area> areas;
};

struct Good {
  enum class Type { Avatar = 1, Music = 2, Picture = 3, Vip = 4, Bulbs = 5, Gold = 6, Rockets = 8 };
  enum class Way { Gold = 1, Videos = 2, Shares = 3, Money = 4 };

  /// Whether it is owned for good, and not used up.
  bool IsKept() const { return type == Type::Avatar || type == Type::Music || type == Type::Picture; }

  int id = 0;
  Type type = Type::Avatar;
  Way way = Way::Gold;
  int price = 0;
  int amount = 0;   ///< Of tools or gold.
  int needed = 0;   ///< Videos or shares.
  int country = 0;  ///< Of a picture.
  bool ownedAtFirst = false;
};

struct Achievement {
  enum class Counts { Pictures, Stars, Perfect, Specials, Tutorials, Wins, Days };

  int id = 0;
  int country = 0;  ///< 0 counts in all of them.
  Counts counts = Counts::Pictures;
  int goal = 0;
  bool givesGold = false;
  int reward = 0;  ///< Gold, or a souvenir's id.
};

struct Souvenir {
  int id = 0;
  int country = 0;
};

struct Tables {
  std::vector<Country> countries;
  std::vector<Good> goods;
  std::vector<Achievement> achievements;
  std::vector<Souvenir> souvenirs;
};

/// Null if no row has this id.
template <class Rows>
auto* FindById(Rows& rows, int64_t id) {
  const auto found = std::ranges::find(rows, id, &Rows::value_type::id);
  return found == rows.end() ? nullptr : &*found;
}

/// Reads the tables from the bundles that the server offers, and again whenever those change.
class TableSource {
 public:
  explicit TableSource(const FileStore& files) : files_(files) {}

  /// Loads all or nothing; the error names table and row.
  const Tables& Current();

 private:
  const FileStore& files_;
  std::optional<Tables> tables_;
  std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> loadedFrom_;
};

}  // namespace server
