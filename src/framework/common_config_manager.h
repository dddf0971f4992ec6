// A cache of configuration tables, each loaded when it is first asked for. Names may be in any case.
#pragma once

#include <optional>
#include <string>

#include "util/json_extension.h"

class CommonConfigManager {
 public:
  /// Null when the table cannot be loaded; the next call tries again.
  static const Json& GetCacheData(const std::string& dataName);
  static const Json& AddCacheData(const std::string& dataName);

  /// `targetKey` of the first row whose `key` reads as `value`: empty when that row lacks it, nothing when
  /// there is no such row.
  static std::optional<std::string> GetValueByKey(const std::string& configName, const std::string& key,
                                                  const std::string& value, const std::string& targetKey);
};
