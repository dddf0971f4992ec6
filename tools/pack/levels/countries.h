// The countries and their levels, as read from content/levels/ and checked against what the game assumes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/levels/sheet.h"

namespace pack {

inline constexpr int kLevelsPerArea = 16;
inline constexpr int kIdsPerCountry = 1000;

enum class LevelKind : uint8_t { Picture, Special, Tutorial };

/// Who must watch a video first. The values are the table's.
enum class Video : uint8_t { Nobody = 0, AllButVips = 1, Everybody = 2 };

struct Level {
  Sheet sheet;
  int id = 0;
  LevelKind kind = LevelKind::Picture;
  int tutorial = 0;  ///< Which of the tutorials it is, from 1.
  bool isVip = false;
  Video video = Video::Nobody;
  int effort = 0;  ///< Seconds that a practised player needs for all its maps.
};

struct Area {
  Where where;
  int price = 0;
  int cover = 0;  ///< The position, from 1, of the level whose illustration is on the area's album.
};

struct Country {
  Sheet sheet;
  int id = 0;
  int price = 0;
  std::vector<Area> areas;
  std::vector<Level> levels;  ///< In playing order.
};

/// What is returned is sound only if `mistakes` stays empty.
std::vector<Country> ReadCountries(const fs::path& folder, Mistakes& mistakes);

}  // namespace pack
