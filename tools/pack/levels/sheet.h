// The form that all sources in content/levels/ share: `key: value` lines, and grids that follow a `map:`
// line.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pack/files.h"
#include "puzzle/rules/level_map.h"

namespace pack {

/// A capital letter is a filled cell. A small letter is an empty one that the picture colours all the same,
/// and a dot shows the backdrop.
struct Grid {
  Where where;  ///< Its `map:` line.
  std::vector<std::string> rows;

  int Side() const { return static_cast<int>(rows.size()); }
  puzzle::LevelMap ToMap() const;
};

struct Sheet {
  Where where;
  std::map<std::string, SourceLine, std::less<>> fields;  ///< The values, by key.
  std::vector<Grid> grids;                                ///< The well-formed ones: square, 5 to 15 a side.

  /// An absent field is empty, and stands on the first line.
  SourceLine Field(std::string_view key) const;

  /// Reports the fields that this kind of sheet does not have.
  void AllowOnly(std::initializer_list<std::string_view> keys, Mistakes& mistakes) const;
};

Sheet ReadSheet(const fs::path& file, Mistakes& mistakes);

}  // namespace pack
