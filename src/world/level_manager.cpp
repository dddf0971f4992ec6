#include "world/level_manager.h"

#include "engine/storage/settings_store.h"
#include "util/date_time.h"

namespace {

std::string PlayedTodayKey(int levelId) {
  return FormatDateTime(LocalNow(), "%Y-%m-%d 00:00:00") + std::to_string(levelId);
}

}  // namespace

bool LevelManager::IsPlayedToday(int levelId) {
  return engine::SettingsStore::GetInt(PlayedTodayKey(levelId)) == 1;
}

void LevelManager::SetPlayedToday(int levelId) { engine::SettingsStore::SetInt(PlayedTodayKey(levelId), 1); }
