/*
 * Keeps the pools in one shared map and destroys them by name.
 */
#include "framework/pool_manager.h"

namespace ThirdParty::REVOviduruvo::Manager::PoolManager {

void PoolManager::DestroyPool(const std::string& name) {
  // Taken out first, so that nothing run by the destruction finds the dying pool. An unknown name
  // does nothing.
  const auto entry = poolList().extract(name);
  if (entry && entry.mapped()) entry.mapped()->object().DestroyNow();
}

void PoolManager::Clear() {
  while (!poolList().empty()) DestroyPool(poolList().begin()->first);
}

std::map<std::string, Ref<PoolEntity>>& PoolManager::poolList() {
  return Shared<std::map<std::string, Ref<PoolEntity>>>();
}

}  // namespace ThirdParty::REVOviduruvo::Manager::PoolManager
