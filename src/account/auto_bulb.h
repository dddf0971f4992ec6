// The automatic light bulb: a level that begins spends one bulb by itself. The settings screen, the start
// popup and the pause panel switch it by this one rule.
#pragma once

#include "engine/prelude.h"

namespace auto_bulb {

/// It is a member's: for anyone else it stays off, whatever was stored.
bool IsOn();
/// A tap on one of its switches, which `flip` turns. Offline nobody may switch it; a player who is not a
/// member is offered membership, and a member without a bulb left is offered the shop.
void OnTap(const Action& flip);

}  // namespace auto_bulb
