/*
 * Links the stored flags to the badges that show them. `SetRed` stores a flag under the name of
 * its type, and `NotifyAll` then works out each badge registered for that type afresh. Badges
 * register when they start and leave when destroyed.
 */
#include "framework/red_manager.h"

#include <boost/describe/enum_to_string.hpp>

#include "engine/storage/settings_store.h"

REGISTER_COMPONENT(RedItem);

namespace {

constexpr int kPlayableCountries = 4;

std::string KeyOf(RedType type) { return boost::describe::enum_to_string(type, ""); }

}  // namespace

void RedItem::RegistRedItem() {
  RedManager::Instance().RegisterRedDot(redTypes, *this);
  // Forced, because the cache starts as false and a dot left visible in the template would
  // otherwise stay on.
  SetData(RedManager::Instance().Check(redTypes), true);
}

void RedItem::SetData(bool bRedDot, bool bForceRefresh) {
  if (std::exchange(bCachedRedDot_, bRedDot) != bRedDot || bForceRefresh) Go_RedDot->SetActive(bRedDot);
}

void RedItem::OnDestroy() { RedManager::Instance().UnRegisterRedDot(*this); }

void RedManager::SetRed(RedType redType, bool isShow) {
  if (!initialised_) return engine::LogError("该红点未注册：" + KeyOf(redType));
  engine::SettingsStore::SetInt(KeyOf(redType), isShow ? 1 : 0);
  NotifyAll(redType);
}

bool RedManager::Check(RedType redType) const {
  return initialised_ && engine::SettingsStore::GetInt(KeyOf(redType)) == 1;
}

bool RedManager::Check(const std::vector<RedType>& redTypes) const {
  return std::ranges::any_of(redTypes, [this](RedType type) { return Check(type); });
}

void RedManager::GetRedAll() {
  for (const auto& [type, items] : redObjDict_) NotifyAll(type);
}

RedData RedManager::RedDataOf(int countryId) {
  if (countryId < 1 || countryId > kPlayableCountries)
    throw std::out_of_range(fmt::format("country {} has no badges", countryId));
  const auto own = [&](RedType mexicos) {
    // Relies on each group in `RedType` listing the countries in the same order: id 3 adds 2,
    // turning `UnLockLevel_MOXIGE` into `UnLockLevel_YINDU`.
    return static_cast<RedType>(static_cast<int>(mexicos) + countryId - 1);
  };
  return {own(RedType::UnLockCountry_MOXIGE), own(RedType::UnLockLevel_MOXIGE),
          own(RedType::UnLockHandBook_MOXIGE), own(RedType::UnLockSouever_MOXIGE)};
}

void RedManager::RegisterRedDot(const std::vector<RedType>& redTypes, RedItem& item) {
  for (const RedType type : redTypes) RegisterRedDot(type, item);
}

void RedManager::RegisterRedDot(RedType redType, RedItem& item) {
  // Removes dead badges and this one, so registering twice leaves a single entry.
  std::erase_if(redObjDict_[redType], [&](const Ref<RedItem>& old) { return !old || old.get() == &item; });
  redObjDict_[redType].emplace_back(item);
}

void RedManager::UnRegisterRedDot(RedItem& item) {
  // Searches every type, as the badge's own list may have changed since it registered.
  for (auto& [type, items] : redObjDict_) std::erase(items, Ref(&item));
}

void RedManager::NotifyAll(RedType redType) {
  // Walks a copy, since switching a dot may start or destroy badges and so alter the list.
  for (const Ref<RedItem>& item : std::vector(redObjDict_[redType])) {
    // Checks all the badge's types: one for `Menu_Sign` and `Menu_Shop` stays lit when only the
    // first is cleared.
    if (item) item->SetData(Check(item->redTypes), false);
  }
}
