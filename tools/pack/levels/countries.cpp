/*
 * Reads a folder tree into countries, levels and areas, and checks them against the game's rules.
 * A broken rule is added to the shared Mistakes and reading goes on with a fallback value, so one
 * run can report many; a file that cannot be read throws instead. Ids are not stored in the
 * sources but follow from the sorted order of folders and files. Within a country the levels are
 * read before the areas, which refer to them by place, and duplicate maps are sought once all
 * countries are in.
 */
#include "pack/levels/countries.h"

#include <algorithm>

#include "pack/levels/map_check.h"
#include "pack/strings.h"

namespace pack {
namespace {

constexpr size_t kCountries = 4;
constexpr int kAreasPerCountry = 2;
constexpr int kFewestSpecialLevels = 2;
constexpr int kSpecialMapSeconds = 120;
/// The tutorial screens report these ids as their own.
constexpr int kTutorialIds[] = {1001, 1004, 1007, 1010};

/// Folders and files are named after their place: "2-egypt", "07-tilapia.level".
void CheckPlace(const fs::path& path, int place, Mistakes& mistakes) {
  // "07-tilapia" splits into "07" and "tilapia", and 7 must equal the place. A name without a
  // leading number parses to no value, which equals no place and is reported too.
  if (ParseInt(Split(path.stem().string(), '-').front()) == place) return;
  mistakes.Add({path}, "it stands in place {}, so its name must start with that number", place);
}

int ReadPrice(std::string_view text, const Where& where, Mistakes& mistakes) {
  // Text that is no number becomes -1, so it and a negative price share one report. The caller
  // still gets the negative value.
  const int price = ParseInt(text).value_or(-1);
  if (price < 0) mistakes.Add(where, "expected a price in gold");
  return price;
}

void ReadAccess(Level& level, Mistakes& mistakes) {
  const auto [where, access] = level.sheet.Field("access");
  if (access == "vip") {
    level.isVip = true;
  } else if (access == "video") {
    level.video = Video::AllButVips;
  } else if (access == "video-for-all") {
    level.video = Video::Everybody;
  } else if (!access.empty()) {
    mistakes.Add(where, "access is vip, video or video-for-all");
  }
}

// A sheet without a kind is a picture: level.kind then keeps its initial value, as it does for an
// unknown kind. Each kind also limits which fields the sheet may have and how many maps.
void ReadKind(Level& level, Mistakes& mistakes) {
  const Sheet& sheet = level.sheet;
  const auto [where, kind] = sheet.Field("kind");
  if (kind.empty()) {
    sheet.AllowOnly({"title", "about", "illustration", "backdrop", "access"}, mistakes);
    if (sheet.grids.size() != 1) mistakes.Add(where, "a picture has one map");
  } else if (kind == "special") {
    level.kind = LevelKind::Special;
    sheet.AllowOnly({"kind", "access"}, mistakes);
    if (sheet.grids.size() < 2) mistakes.Add(where, "a special level has several maps");
  } else if (kind == "tutorial") {
    level.kind = LevelKind::Tutorial;
    sheet.AllowOnly({"kind"}, mistakes);
    if (!sheet.grids.empty()) mistakes.Add(where, "the tutorials' maps are in tutorial-maps/");
  } else {
    mistakes.Add(where, "kind is special or tutorial; a picture leaves it out");
  }

  const auto* const tutorial = std::ranges::find(kTutorialIds, level.id);
  // The tutorial's number is its position in the list, counted from 1: level 1007 is at index 2
  // and so is tutorial 3.
  if (tutorial != std::end(kTutorialIds)) level.tutorial = static_cast<int>(tutorial - kTutorialIds) + 1;
  // Catches both directions: a tutorial under another id, and a listed id whose level is of
  // another kind. level.kind must be settled by now.
  if ((level.tutorial > 0) != (level.kind == LevelKind::Tutorial)) {
    mistakes.Add(where, "the tutorials are exactly the levels {}", fmt::join(kTutorialIds, ", "));
  }
}

Level ReadLevel(const fs::path& file, int id, Mistakes& mistakes) {
  Level level{ReadSheet(file, mistakes), id};
  // Must come before the loop below, which tests level.kind.
  ReadKind(level, mistakes);
  ReadAccess(level, mistakes);
  for (const Grid& grid : level.sheet.grids) {
    const int effort = CheckGrid(grid, mistakes);
    // The limit holds for each map, not for their sum: maps of 80 and 100 seconds both pass and
    // give the level an effort of 180, while a single one of 121 is reported.
    if (level.kind == LevelKind::Special && effort > kSpecialMapSeconds) {
      mistakes.Add(grid.where, "this map takes about {} s, and the clock gives {}", effort,
                   kSpecialMapSeconds);
    }
    level.effort += effort;
  }
  return level;
}

Area ReadArea(const SourceLine& line, const std::vector<Level>& levels, Mistakes& mistakes) {
  std::vector<std::string> values = Split(line.text, '|');
  // Gives exactly two values, so that values[1] exists even if the line has no '|'; further parts
  // are dropped.
  values.resize(2);
  const Area area{line.where, ReadPrice(values[0], line.where, mistakes), ParseInt(values[1]).value_or(0)};
  // The cover counts from 1 through all of the country's levels, not just this area's: 3 means
  // levels[2]. The range tests must stay first, as they guard the unchecked index.
  if (area.cover < 1 || area.cover > std::ssize(levels) ||
      levels[area.cover - 1].kind != LevelKind::Picture) {
    mistakes.Add(line.where, "an area is: price | place of the picture on its album");
  }
  return area;
}

void CheckCountry(const Country& country, Mistakes& mistakes) {
  const Where& where = country.sheet.where;
  if (country.levels.size() != kAreasPerCountry * kLevelsPerArea) {
    // Returning here also protects the checks below, which call levels.front() and would have
    // nothing to read in a country without levels.
    return mistakes.Add(where, "a country has {} levels, not {}", kAreasPerCountry * kLevelsPerArea,
                        country.levels.size());
  }
  if (country.areas.front().price != 0) mistakes.Add(country.areas.front().where, "the first area is free");
  if (std::ranges::count(country.levels, LevelKind::Special, &Level::kind) < kFewestSpecialLevels) {
    mistakes.Add(where, "a country has at least {} special levels", kFewestSpecialLevels);
  }
  const Level& first = country.levels.front();
  if (first.isVip || first.kind == LevelKind::Special) {
    mistakes.Add(first.sheet.where, "a country's first level is neither special nor for VIPs only");
  }
}

Country ReadCountry(const fs::path& folder, int id, Mistakes& mistakes) {
  Country country{ReadSheet(folder / "country.txt", mistakes), id};
  const Sheet& sheet = country.sheet;
  // The area fields are spelled out here but built from kAreasPerCountry below, so the two must
  // change together.
  sheet.AllowOnly({"price", "picture", "backdrop", "album", "area 1", "area 2"}, mistakes);
  country.price = ReadPrice(sheet.Field("price").text, sheet.Field("price").where, mistakes);
  if (!ParseInt(sheet.Field("picture").text)) {
    mistakes.Add(sheet.Field("picture").where, "picture is the store id of the country's first picture");
  }

  int place = 0;
  // Files come in text order, where "10-a" precedes "2-b"; from ten levels on, the numbers need a
  // leading zero.
  for (const fs::path& file : FilesIn(folder, ".level")) {
    CheckPlace(file, ++place, mistakes);
    // The id follows the place, so a file inserted in the middle shifts the ids of all later
    // levels in the country, which also matters to kTutorialIds.
    country.levels.push_back(ReadLevel(file, id * kIdsPerCountry + place, mistakes));
  }
  for (int area = 1; area <= kAreasPerCountry; ++area) {
    country.areas.push_back(ReadArea(sheet.Field(fmt::format("area {}", area)), country.levels, mistakes));
  }
  CheckCountry(country, mistakes);
  return country;
}

void CheckMapsDiffer(const std::vector<Country>& countries, Mistakes& mistakes) {
  // Keyed by a map's rows, across all levels and countries. emplace keeps the first place seen, so
  // a third copy is also reported against the first.
  std::map<std::vector<puzzle::Line>, Where> seen;
  for (const Country& country : countries) {
    for (const Level& level : country.levels) {
      for (const Grid& grid : level.sheet.grids) {
        const auto [other, isNew] = seen.emplace(grid.ToMap().rows, grid.where);
        if (!isNew) mistakes.Add(grid.where, "the same map as at {}", other->second.ToString());
      }
    }
  }
}

}  // namespace

std::vector<Country> ReadCountries(const fs::path& folder, Mistakes& mistakes) {
  std::vector<Country> countries;
  for (const fs::path& below : FoldersIn(folder)) {
    if (!fs::exists(below / "country.txt")) continue;
    // Counts the countries read so far rather than the folders, so a folder without country.txt
    // leaves no gap in the ids.
    const int id = static_cast<int>(countries.size()) + 1;
    CheckPlace(below, id, mistakes);
    countries.push_back(ReadCountry(below, id, mistakes));
  }
  if (countries.size() != kCountries) {
    mistakes.Add({folder}, "the game has {} countries, each a folder with a country.txt", kCountries);
  }
  CheckMapsDiffer(countries, mistakes);
  return countries;
}

}  // namespace pack
