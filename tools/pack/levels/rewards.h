// What a level pays and how fast it must be solved, and whether that pays for the whole journey.
#pragma once

#include "pack/levels/countries.h"

namespace pack {

struct ByStars {
  int one = 0;
  int two = 0;
  int three = 0;
};

/// Finishing in less than so many seconds earns the stars.
ByStars StarTimes(const Level& level);

/// Only pictures pay by stars.
ByStars StarGold(const Level& level);

/// What passing a special level pays; nothing for a tutorial.
int PassGold(const Level& level);

/// Walks the worst case through all countries: a player who solves each free picture once, with one star, and
/// earns nothing else. Reports the first area or country that they cannot afford.
void CheckAffordable(const std::vector<Country>& countries, Mistakes& mistakes);

}  // namespace pack
