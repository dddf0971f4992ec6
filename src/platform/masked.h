// How an id that signs an account in appears in a log.
#pragma once

#include <string>
#include <string_view>

/// Tells only whether there was one.
inline std::string Masked(std::string_view secret) { return secret.empty() ? "" : "***"; }
