// All that a hot fix can ask of the game. The classes in proxy/ are its managed face.
#pragma once

#include "engine/script/script_domain.h"

engine::ScriptValue ServeHotFix(const std::string& operation, const engine::ScriptValue::List& arguments);
