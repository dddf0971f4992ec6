// The short way to a text in the player's language.
#pragma once

#include <string>

#include "framework/multilingual_manager.h"
#include "util/format.h"

/// The text of `id`, with `args` in place of {0}, {1} and so on. What is no id stays as it is.
template <class... Args>
std::string Translate(const std::string& id, const Args&... args) {
  if constexpr (sizeof...(args) == 0) {
    return MultilingualManager::GetTextDescribeFromId(id);
  } else {
    return Format(MultilingualManager::GetTextDescribeFromId(id), args...);
  }
}
