// The language rows that a level brings: what its start popup says, and its picture's title and sentence.
#pragma once

#include <string>

#include "pack/levels/countries.h"
#include "pack/packer.h"

namespace pack {

/// Text ids. Only a picture has the last two.
struct LevelTexts {
  std::string levelDes;
  std::string targetDes;
  std::string explainDes;
  std::string picTitle;
  std::string picDes;
};

LevelTexts AddLevelTexts(Job& job, const Level& level);

}  // namespace pack
