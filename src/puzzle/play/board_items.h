// The collections in which a play screen keeps its cells and clue items.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/ref.h"

class GridItem;
namespace Gameing {
class TipItem;
}

using GridItemList = std::vector<engine::Ref<GridItem>>;
/// By cell id, row by row.
using GridItems = tsl::ordered_map<std::string, engine::Ref<GridItem>>;
/// By clue id, in the board's order of clues.
using TipItems = tsl::ordered_map<std::string, engine::Ref<Gameing::TipItem>>;
