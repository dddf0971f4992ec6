// A map's size and solution, and the JSON text in which the bundles hold it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/rules/line.h"

namespace puzzle {

/// Says why a map, or a level's list of maps, cannot be played.
class MapError : public std::runtime_error {
 public:
  enum class Kind : uint8_t { Refused, Missing };

  explicit MapError(const std::string& why, Kind kind = Kind::Refused)
      : std::runtime_error(why), kind_(kind) {}

  /// There is no map to read, as opposed to one that is there but unfit.
  bool isMissing() const { return kind_ == Kind::Missing; }

 private:
  Kind kind_;
};

struct LevelMap {
  int col = 0;
  std::vector<Line> rows;  ///< The solution cells of each row, from the top.

  bool operator==(const LevelMap&) const = default;
};

/// Reads a text such as {"Row":2,"Col":3,"Data":"0,1|1,2"}. Throws `MapError`.
LevelMap ParseMap(std::string_view text);

/// The text that `ParseMap` reads back.
std::string FormatMap(const LevelMap& map);

}  // namespace puzzle
