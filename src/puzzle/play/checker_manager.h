// The puzzle of the level being played: it loads the maps, steps through them, and passes what the rules
// find on to the play screen.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/records/level_data.h"
#include "account/records/record_map.h"
#include "framework/singleton.h"
#include "puzzle/play/board_items.h"
#include "puzzle/rules/checker_data.h"

class GameNode;

class CheckerManager final : public Singleton<CheckerManager> {
 public:
  /// Loads the level manager's current level and raises `event`. If a map is bad it tells the player,
  /// keeps the level that it had, and gives false.
  bool Init();

  puzzle::CheckerData& CurCheckerData() const { return *mapDatas.at(curCheckerId); }
  int CurCheckerRow() const { return CurCheckerData().row; }
  int CurCheckerCol() const { return CurCheckerData().col; }
  int GetMapAnswerCount() const { return CurCheckerData().answerCount; }
  std::vector<puzzle::GridItemData>& GetMapGrid() const { return CurCheckerData().gridDatas; }
  int GetMapMax() const { return static_cast<int>(mapDatas.size()); }
  float GetScale() const { return CurCheckerData().GetScale(); }

  /// Brings the marks of the two clues that cross a changed cell up to date.
  void CheckAnswer(const puzzle::GridItemData& data) const;
  void CheckAnswerHandler(const puzzle::CheckerTipData& data) const;
  void CheckAutoTagHandler(puzzle::CheckerTipData& data) const;
  void RefreshAutoTag(const TipItems& tips) const;
  bool IsComplete(const GridItemList& selectItems, const TipItems& tipItems) const;
  /// Runs `successAction` when another map follows, and `failedAction` after the last.
  void GetNextMap(const Action& successAction, const Action& failedAction);

  /// Empty when no line needs a rocket.
  Ref<Gameing::TipItem> GetRocket(const TipItems& tipItems) const;

  // These two change a cell a frame. They wait while play is paused, and end with their board.
  void RocketFill(const Ref<Gameing::TipItem>& tipItem, const GridItems& grids, Action action);
  void ResetChecker(const GridItems& grids);

  Action event;
  LevelDataPtr levelData;
  RecordMap<std::string, puzzle::CheckerData> mapDatas;
  Ref<GameNode> gameNode;
  std::string curCheckerId;
  /// Also the number of maps solved.
  int curCheckerIndex = 0;
  /// The light bulb is on for the rest of the level.
  bool isUseAutoTag = false;
  /// Rockets that the server has counted for a player, by id, but that have not flown yet. Each flies over
  /// that player's next board in play, whichever level that belongs to. The settings store keeps them, so
  /// that a quit loses none.
  static void AddOwedRockets(const std::string& player, int count);
  /// Those of the player signed in.
  static int OwedRockets();

 private:
  friend Singleton;
  CheckerManager() = default;

  /// Throws `puzzle::MapError`.
  static RecordMap<std::string, puzzle::CheckerData> LoadJson(const LevelData& level, bool withBulb);
};
