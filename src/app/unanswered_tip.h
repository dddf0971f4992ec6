// Tips may vanish unanswered: another takes their place, or the network returns and closes them all.
// Whoever cannot go on without the answer watches for that.
#pragma once

#include "engine/engine.h"
#include "framework/tip_manager.h"

/// No tip is on show, and not because the last one ended the app.
inline bool IsNoTipWaiting() {
  return !TipManager::Instance().GetCurrentShowTip() && !engine::Engine::Current().quitting();
}
