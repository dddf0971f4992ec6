// The base of every play screen: the board of the current map, pausing, the rest clock and the two tools.
// The board is built in game_node_board.cpp, and the tools are in game_node_tools.cpp.
#pragma once

#include "account/records/level_data.h"
#include "account/records/shop_data.h"
#include "engine/audio/audio_source.h"
#include "framework/node.h"
#include "net/request.h"
#include "puzzle/play/auto_tag.h"
#include "puzzle/play/board_frame.h"
#include "puzzle/play/board_items.h"
#include "puzzle/play/game_option.h"
#include "puzzle/play/game_pause_tip.h"
#include "puzzle/play/grid_item.h"
#include "puzzle/play/special_map_progress.h"
#include "puzzle/play/tip_item.h"
#include "ui/widgets/gradient_color.h"
#include "util/timer.h"

class GameNode : public Node {
 public:
  void Init() override;
  void Open() override;
  /// Leaves the level for the level screen, as giving up does; with the pause panel open, goes on with it.
  void OnDeviceBack() override;

  // The course of a level.

  /// Starts the level for which the screen was opened, and builds its first board.
  virtual void GameInit();
  virtual void RefreshView() {}
  virtual void OnPauseOrContintue(bool pause);
  virtual void CheckComplete();
  virtual void OnComplete();
  virtual void Success() {}
  virtual void Failed() {}
  virtual void OnNextRound();
  virtual void EnterNextLevel() {}

  /// Builds the board of the current map, in place of the last.
  void InitChecker();
  /// From the moment that a board is built until it is solved or lost. Nothing else may change a board.
  bool IsBoardInPlay() const { return stage_ == Stage::Playing; }
  /// Pauses, and hides the board so that nobody can think with the clock stopped.
  void Pause();
  /// Does nothing once the level is over.
  void Continue();
  void OnDragUp();
  /// Gives a special level's next map its full time.
  void ResetTimer();

  // The rest clock.

  void OpenTimeClock();
  void ClockReset();
  /// Leaves the time that it has left for the next level.
  void KeepRestClock() const;

  // The light bulb and the rocket.

  void ShowAutoTag();
  void ShowRocket();
  void RefreshAutoTag(int count) { autoTag->SetCount(count); }
  void RefreshRocket(int count) { rocket->SetCount(count); }
  void ClickAutoTag();
  void ClickRocket();
  virtual void OnUseAutoTag() {}
  virtual void RequestUsAutoTag();
  virtual void UseAutoTagCancle() {}
  /// With the player's automatic bulb switched on, a level uses a light bulb as soon as its first board is
  /// there, without asking, if the player has one.
  void UseAutoTagByItself();
  virtual void OnUseRocket() {}
  virtual void RequestUseRocket();
  virtual void UseRocketCancle() {}
  /// Flies a rocket that the server has counted and that has not flown yet, if this board can take it.
  void FlyOwedRocket();
  /// Buys one tool with gold, or opens the gold store.
  void OnBuyProp(SaleType saleType);

  LevelDataPtr data;
  int levelId = 0;
  LevelType levelType = LevelType::NORMAL;
  /// The cells that are filled, and those that the press in progress has marked.
  GridItemList selectItems, curDragItems;
  TipItems tipItems;
  GridItems gridItems;
  bool isDrag = false;
  bool isPause = false;
  /// The rest clock starts afresh when play continues.
  bool isResetClock = false;
  /// A paid rocket is flying, or filling its line.
  bool isPlayRocket = false;
  Ref<Gameing::TipItem> emitterRocket;
  ShopDataPtr curBuyData;

  Ref<GameOption> option;
  Ref<engine::AudioSource> bgmAudio;
  // A tutorial has none of these.
  OptionalRef<GamePauseTip> pauseTip;
  OptionalRef<Timer> timer, clockTime;
  OptionalRef<AutoTag> autoTag, rocket;
  OptionalRef<SceneObject> btnReset, btnNextLevel;
  OptionalRef<SpecialMapProgress> specialMapProgress;

  Ref<Image> curBottomBg;
  Ref<GradientColor> curColorBg;
  SpritePtr bgMoXiGe, bgAiJi, bgXiLa, bgYinDu;
  Color bgColorMoXiGe, bgColorAiJi, bgColorXiLa, bgColorYinDu;

  /// Point track 0 brings the board in, and 1 takes it away.
  Ref<CommonAnimationNew> checkboardAnim;
  Ref<SceneObject> checkerBoard;
  Ref<GridLayout> checker;
  Ref<BoardFrame> checkerBg;
  Ref<engine::LinearLayout> leftTipsSize, upTipsSize;
  /// What the clues and the cells are copied from.
  Ref<Gameing::TipItem> leftTipItem, upTipItem;
  Ref<GridItem> gridItem;

 protected:
  /// From now on the level can be neither played nor continued.
  void EndLevel();
  /// The back key once the level is over: the panel that tells how it went may lead away.
  virtual void OnDeviceBackAfterEnd() {}
  void StartRestClock();
  /// Flies a rocket along the line of `target`, fills that line, and checks the board.
  void LaunchRocket(const Ref<Gameing::TipItem>& target, Action landed);

 private:
  /// `Over` also before the first board.
  enum class Stage : uint8_t { Playing, BetweenMaps, Over };

  void ShowCountry();
  void PlayMusic();
  void SlideBoardIn();
  void AskToReset();
  void UnsubscribeFromTools();

  void Clear();
  void FitClueTemplates();
  void Draw();
  void CreateChecker();
  void CreateTips();
  void SetTip(const Ref<Gameing::TipItem>& item);

  void RequestUseAutoTagS2C();
  void Buy(int skuId);

  Stage stage_ = Stage::Over;
  InFlight usingTool_;

  TEMPLATE_FIELDS(GameNode, Node, option, bgmAudio, pauseTip, timer, clockTime, autoTag, rocket, btnReset,
                  btnNextLevel, specialMapProgress, curBottomBg, curColorBg, bgMoXiGe, bgAiJi, bgXiLa,
                  bgYinDu, bgColorMoXiGe, bgColorAiJi, bgColorXiLa, bgColorYinDu, checkboardAnim,
                  checkerBoard, checker, checkerBg, leftTipsSize, upTipsSize, leftTipItem, upTipItem,
                  gridItem)
};
