// Two small things to do to a text before it is shown.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace Util {

class StringUtils {
 public:
  /// Without its spaces, tabs, line feeds, form feeds and carriage returns.
  static std::string SpaceFree(std::string value);
  /// Wrapped in colour markup.
  static std::string ColoredString(const std::string& value, engine::Color color);
};

}  // namespace Util
