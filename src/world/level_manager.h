// The player's progress in the current country, and the one way into a puzzle.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "account/records/level_data.h"
#include "account/records/record_map.h"
#include "framework/singleton.h"
#include "net/request.h"

class LevelManager final : public Singleton<LevelManager> {
 public:
  using Levels = RecordMap<int, LevelData>;
  using LevelStatuses = std::vector<protocol::LevelStatus>;

  /// In the order of play.
  const Levels& CurLevels() const;
  const RecordMap<int, LevelBlockData>& CurBlockDatas() const;
  static bool IsAreaLocked(const LevelData& level);

  // Progress. A reply is applied to the country that was asked about, wherever the player is by then.

  /// The levels, then the areas, then `refreshLevel`. `onFailure` hears if either never comes; the player
  /// has been told already if it was refused. While the player waits for it, the spinner shows.
  void RequestGameLevelStatus(Callback<int> onFailure = nullptr, bool isWaitedFor = false);
  void RequestBlockStatusC2S() { RequestAreas(curCountry, nullptr, false); }
  /// One purchase at a time, of any kind.
  void RequestGoldUnlockLevel(int levelId);
  /// After a purchase whose answer was lost.
  static void AskWhatTheLevelsAreNow();

  // The road into a level.

  /// True makes it `curClickData`; otherwise the player is told why not.
  bool CheckEnter(const LevelDataPtr& data);
  /// Runs `action` now, or after the video that `curClickData` asks for.
  void CheckPlayAd(Action action);
  /// A gate's video has been watched and recorded for that level, and the start it paid for is still due.
  bool IsGatePaid(const LevelData& level) const;
  /// A video whose reward report tells `then` whether the server paid. While another video is on its way,
  /// nothing happens: `adAction` stays that video's.
  void PlayAd(bool force, protocol::AdvertOperateType operateType, Callback<bool> then);
  void SendLookAdRecode(protocol::AdvertOperateType operateType, protocol::PlayType playType,
                        protocol::PlatformType platformType);
  /// The record of a video of that level has come back. Statuses asked for before then may have been written
  /// before the server took the record, so they do not offer that video again.
  void NoteVideoRecord(const LevelData& level);
  /// Starts `curClickData`, unless a start is already on its way.
  void RequestStartGame();
  void EnterGame(LevelDataPtr data);
  /// Opens the play screen of the current level.
  void OpenNode();
  /// `enterAction` runs once the next level may be entered, just before its start is asked for.
  void EneterNextLevel(Action enterAction = nullptr);
  /// Null goes back to the level before. False when there is none, and the level screen opens instead.
  bool SetCurLeveData(LevelDataPtr data);

  // The first lesson as a reminder, over a paused board. It has no record and is never settled.

  void EnterTeach();
  bool IsReviewingTeach() const { return curlevelData && curlevelData == reviewedLesson_; }
  /// Makes the paused level current again.
  void LeaveTeach();

  /// The level itself when none follows, and null when it is not of this country.
  LevelDataPtr GetNextLevel(const LevelDataPtr& data) const;
  LevelDataPtr GetFinalLevel() const;
  bool CheckFinalLevel(const LevelDataPtr& data) const;

  /// The number of levels when there is no such key.
  static int GetIndexOnDic(int key, const Levels& levels);
  static int GetMaxLevelId(const LevelStatuses& statuses);
  static std::vector<HandbookDataPtr>& SortHandbook(std::vector<HandbookDataPtr>& pictures);
  static LevelStatuses& SortLevelStatus(LevelStatuses& statuses);

  /// After a refresh of the current country, and after a level of it was bought.
  Action refreshLevel;
  CountryEnum curCountry = CountryEnum::MOXIGE;
  /// The server's name for the game being played.
  int64_t recordId = 0;
  int curLevelId = 0;
  /// The last of the areas that are open in one run from the first.
  int curUnlockBlockProgress = 0;
  LevelType curLevelType = LevelType::NORMAL;
  LevelDataPtr curlevelData, lastData;
  /// The last level that passed `CheckEnter`.
  LevelDataPtr curClickData;
  /// The level that the player should try next.
  LevelDataPtr curPlayProgress;
  /// The area that the level screen shows when it has loaded, once; 0 for that of `curPlayProgress`.
  int shownArea = 0;
  /// Hears whether the server accepted the record of a level's video.
  Callback<bool> adAction;
  /// For each solved picture that a refresh of the current country finds.
  Event<const HandbookDataPtr&> pictureFound;

 private:
  friend Singleton;
  LevelManager() = default;

  void OnLevelStatus(CountryEnum country, int serial, const Callback<int>& onFailure, bool isWaitedFor,
                     const protocol::Msg_S2C& reply);
  void RequestAreas(CountryEnum country, Callback<int> onFailure, bool isWaitedFor);
  /// The next level lies in an area that is still locked: the level screen shows its offer.
  void OfferArea(const LevelData& level);
  void ReqestBlockStatusS2C(CountryEnum country, const protocol::Msg_S2C& reply);
  void RequestGoldUnlockLevelS2C(const LevelDataPtr& level);
  void RequestStartGame_S2C(const LevelDataPtr& level, const protocol::Msg_S2C& reply);
  void EnterLevelAfter(const LevelDataPtr& finished, const Action& enterAction);

  InFlight starting_;
  LevelDataPtr reviewedLesson_;
  /// Of the level statuses asked for so far.
  int statusSerial_ = 0;
  /// The level whose gate video has been recorded, until the start that it pays for has begun.
  std::optional<std::pair<CountryEnum, int>> paidGate_;
  /// For each country and level, `statusSerial_` when the last record of its video came back.
  std::map<std::pair<CountryEnum, int>, int> videoRecords_;
};
