// The host of routines that outlive the screen that started them: RootHost().StartRoutine(...).
#pragma once

#include "engine/prelude.h"

/// The root object; until there is one, a plain component made on first use.
Component& RootHost();
void SetRootHost(Ref<Component> host);
