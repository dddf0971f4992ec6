/*
 * Loads each configuration table through `BundleManager` when it is first asked for and keeps it
 * in one shared map under its lower-cased name. Look-ups by key scan the rows of the cached table
 * in order.
 */
#include "framework/common_config_manager.h"

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "util/log_utils.h"

namespace {

struct Cache {
  std::map<std::string, Json> BaseData;
};

}  // namespace

const Json& CommonConfigManager::GetCacheData(const std::string& dataName) {
  const Json& table = AddCacheData(dataName);
  if (table.is_null()) LogUtils::Log("无法获取 或者 未加载 本地配置数据 =" + utf8::ToLower(dataName));
  return table;
}

const Json& CommonConfigManager::AddCacheData(const std::string& dataName) {
  const std::string name = utf8::ToLower(dataName);
  // A new name gets a null entry here, and null also stands for "not loaded", which is why a
  // failed load is tried again. Entries of a std::map do not move, so references handed out
  // earlier outlast later loads.
  Json& table = Shared<Cache>().BaseData[name];
  if (table.is_null()) table = BundleManager::Instance().GetCommonJsonData(name);
  if (table.is_null()) LogUtils::Log("无法加载本地配置表=" + name);
  return table;
}

std::optional<std::string> CommonConfigManager::GetValueByKey(const std::string& configName,
                                                              const std::string& key,
                                                              const std::string& value,
                                                              const std::string& targetKey) {
  // A null table has no rows, so the loop is skipped and the result is nothing.
  for (const Json& row : GetCacheData(configName)) {
    if (row.contains(key) && JsonExtension::TryGetString(row, key) == value) {
      return JsonExtension::TryGetString(row, targetKey);
    }
  }
  return std::nullopt;
}
