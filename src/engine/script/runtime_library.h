// The script runtime's library, which is loaded when the first script starts (`runtime_library.cpp`).
#pragma once

#include "engine/library.h"

namespace engine {

Library& ScriptRuntimeLibrary();

}  // namespace engine
