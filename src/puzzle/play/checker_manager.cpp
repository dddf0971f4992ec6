/*
 * Loads a level's maps and keeps the id of the current one, from which the other methods read the
 * board's data. A changed cell leads through the clues that cross it to the clue items of
 * `gameNode`, which must therefore be set before a check. Solving a map moves the id on. Work on
 * many cells runs as a routine that outlives the call.
 */
#include "puzzle/play/checker_manager.h"

#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/tips.h"
#include "puzzle/play/game_node.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/rules/rocket.h"
#include "text/play.h"
#include "util/log_utils.h"
#include "util/root_host.h"

namespace {

/// For the error-log file, which is what a player's report brings back.
void Record(const std::string& line) { LogUtils::LogError(line, /*containStackTrace=*/false); }

void RecordMilliseconds(const char* label) {
  using namespace std::chrono_literals;
  // Only the milliseconds within the current second are logged, so a load that starts at 950 and
  // ends at 20 took 70 ms, if it took less than a second.
  Record(label + std::to_string(Clock::Now().time_since_epoch() % 1s / 1ms));
}

std::string ReadMap(const std::string& mapId) {
  return BundleManager::Instance().GetCommonChildJson(mapId, "Level").value_or("");
}

// The list is taken by value because the routine goes on after its caller has returned.
Routine ChangeInTurn(GridItemList cells, void (*change)(GridItem&), Action action) {
  for (const Ref<GridItem>& cell : cells) {
    // Asked again after each wait, since the cell can vanish or the level can end between two
    // frames.
    const auto isInPlay = [cell] { return cell && cell->gameNode->IsBoardInPlay(); };
    while (isInPlay() && cell->gameNode->isPause) co_yield Wait::EndOfFrame();
    if (!isInPlay()) co_return;
    change(*cell);
    co_yield Wait::EndOfFrame();
  }
  // A frame passes after the last change, so the last cell is checked once more. An empty list
  // never runs `action`.
  if (!cells.empty() && cells.back()) action();
}

}  // namespace

bool CheckerManager::Init() {
  const LevelDataPtr level = PlayHooks::Current().level();
  const bool withBulb = level->levelType == LevelType::TEACH;
  try {
    // LoadJson fills a collection of its own, so when it throws, nothing here has changed yet.
    mapDatas = LoadJson(*level, withBulb);
  } catch (const puzzle::MapError& error) {
    Record(level->mapIds.empty() ? "这关没有地图"
                                 : fmt::format("Level {}: {}", level->levelId, error.what()));
    tips::Notice(error.isMissing() ? text::kLevelDataMissing : text::kLevelDataRefused);
    return false;
  }
  levelData = level;
  curCheckerIndex = 0;
  curCheckerId = level->mapIds.front();
  isUseAutoTag = withBulb;
  // Raised last, so that listeners find the new level, its first map and the bulb's state in
  // place.
  event();
  return true;
}

RecordMap<std::string, puzzle::CheckerData> CheckerManager::LoadJson(const LevelData& level, bool withBulb) {
  RecordMap<std::string, puzzle::CheckerData> maps;
  RecordMilliseconds("耗时现在：");
  for (const auto& map : puzzle::LoadMaps(level.mapIds, ReadMap, withBulb)) maps.emplace(map->id, map);
  RecordMilliseconds("耗时结束：");
  return maps;
}

void CheckerManager::CheckAnswer(const puzzle::GridItemData& data) const {
  for (puzzle::CheckerTipData* tip : data.tips) {
    CheckAnswerHandler(*tip);
    CheckAutoTagHandler(*tip);
  }
}

void CheckerManager::CheckAnswerHandler(const puzzle::CheckerTipData& data) const {
  gameNode->tipItems.at(data.id)->RefreshTipState(data.MatchesClue());
}

void CheckerManager::CheckAutoTagHandler(puzzle::CheckerTipData& data) const {
  if (!isUseAutoTag) return;
  data.refreshIndex();
  gameNode->tipItems.at(data.id)->RefreshAutoTagState(data.CheckAutoTag());
}

void CheckerManager::RefreshAutoTag(const TipItems& tips) const {
  for (const auto& [id, tip] : tips) CheckAutoTagHandler(*tip->data);
}

bool CheckerManager::IsComplete(const GridItemList& selectItems, const TipItems& tipItems) const {
  // Counts first: with 11 of 12 cells filled the clues are not looked at. The cells are not
  // compared with a solution, only their number and the clues' marks count.
  return std::ssize(selectItems) == GetMapAnswerCount() &&
         std::ranges::all_of(tipItems.values_container(),
                             [](auto& tip) { return tip.second->data->isRight; });
}

void CheckerManager::GetNextMap(const Action& successAction, const Action& failedAction) {
  Record(fmt::format("当前地图{}  {}", curCheckerIndex, GetMapMax()));
  // With three maps the index goes 0, 1, 2, and at 3 `failedAction` runs while `curCheckerId`
  // still names the last map.
  if (++curCheckerIndex >= GetMapMax()) return failedAction();
  curCheckerId = levelData->mapIds[curCheckerIndex];
  successAction();
  gameNode->ResetTimer();
}

namespace {

std::string OwedRocketsKey(const std::string& player) { return "OwedRockets" + player; }

}  // namespace

void CheckerManager::AddOwedRockets(const std::string& player, int count) {
  const std::string key = OwedRocketsKey(player);
  const int owed = engine::SettingsStore::GetInt(key) + count;
  // A negative `count` lowers the debt: 1 owed and -1 make 0, and the key is deleted instead of
  // storing 0.
  owed > 0 ? engine::SettingsStore::SetInt(key, owed) : engine::SettingsStore::DeleteKey(key);
}

int CheckerManager::OwedRockets() {
  return engine::SettingsStore::GetInt(OwedRocketsKey(UserInfoModel::Instance().UserId()));
}

Ref<Gameing::TipItem> CheckerManager::GetRocket(const TipItems& tipItems) const {
  const puzzle::CheckerTipData* target = puzzle::GetRocket(CurCheckerData().tipDatas);
  return target ? tipItems.at(target->id) : nullptr;
}

void CheckerManager::RocketFill(const Ref<Gameing::TipItem>& tipItem, const GridItems& grids, Action action) {
  GridItemList line;
  for (const puzzle::GridItemData* grid : tipItem->data->grids) line.push_back(grids.at(grid->id));
  const auto solve = [](GridItem& cell) {
    cell.data->MarkAsSolution();
    cell.RefreshSetState();
  };
  // The routine belongs to the root host and not to the screen, so ChangeInTurn itself has to
  // notice that the board is gone.
  RootHost().StartRoutine(ChangeInTurn(std::move(line), solve, std::move(action)));
}

void CheckerManager::ResetChecker(const GridItems& grids) {
  Record("重置棋盘");
  GridItemList cells;
  for (const auto& [id, cell] : grids) cells.push_back(cell);
  const auto clear = [](GridItem& cell) {
    cell.data->ClearMarks();
    cell.ClearState();
  };
  // One cell a frame makes a 10 by 10 board take about 100 frames, during which play can still be
  // paused or end.
  RootHost().StartRoutine(ChangeInTurn(std::move(cells), clear, nullptr));
}
