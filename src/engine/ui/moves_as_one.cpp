/*
 * Ors `moving_` in, so a flag already set there stays set.
 */
#include "engine/ui/moves_as_one.h"

#include "engine/render/appearance.h"

namespace engine {

void MovesAsOne::Present(Appearance& appearance) const { appearance.movesAsOne |= moving_; }

}  // namespace engine
