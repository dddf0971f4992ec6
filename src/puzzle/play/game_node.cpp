/*
 * Runs a level from opening to end, with `stage_` deciding what may happen. Open dresses the
 * screen while the board is hidden and the stage is over. GameInit then registers the screen with
 * CheckerManager, listens for tool counts and builds the first board. CheckComplete sends a solved
 * board to GetNextMap, which leads either to the next map or to the end of the level. Pausing and
 * continuing act on the music, the level's timer and the rest clock together.
 */
#include "puzzle/play/game_node.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/rest_reminder/time_clock_tip_node.h"
#include "framework/audio_manager.h"
#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/play/play_screens.h"
#include "text/play.h"
#include "util/log_utils.h"

namespace {

constexpr float kMusicVolume = 0.8f;
/// A filled cell is the country's colour, this much darker.
constexpr float kFillShade = 0.85f;
constexpr int kBoardIn = 0;
constexpr int kBoardOut = 1;

const TimeClockItem& ChosenRestTime() {
  const GlobalData& global = GlobalData::Instance();
  // Clock types count from 1, so type 1 is the item at index 0.
  return *global.timeClocks.at(global.CurClockType() - 1);
}

bool IsRestClockOff() { return ChosenRestTime().mintue == TimeClockItem::kOff; }

Routine ReleaseInTurn(GridItemList cells) {
  for (const Ref<GridItem>& cell : cells) {
    // Cells may be destroyed between two frames, so each is checked at its turn.
    if (cell) cell->PlayUpAnim();
    co_yield Wait::EndOfFrame();
  }
}

}  // namespace

void GameNode::Init() {
  Node::Init();
  bgmAudio->volume = kMusicVolume;
  bgmAudio->clip = BundleManager::Instance().GetAudioClip(AudioSoundConstantUtils::bgm3, "Music");
  if (autoTag) {
    autoTag->Init();
    autoTag->onClick = Bind(this, &GameNode::ClickAutoTag);
  }
  if (rocket) {
    rocket->Init();
    rocket->onClick = Bind(this, &GameNode::ClickRocket);
  }
  OnClick(btnReset, Bind(this, &GameNode::AskToReset));
  OnClick(btnNextLevel, Bind(this, &GameNode::EnterNextLevel));
}

void GameNode::Open() {
  Node::Open();
  // The board comes when the screen has entered. All around it should look right from the first frame.
  EndLevel();
  checkerBoard->SetActive(false);
  data = PlayHooks::Current().level();
  levelId = data->levelId;
  levelType = data->levelType;
  ShowAutoTag();
  ShowRocket();
  ShowCountry();
  RefreshView();
  PlayMusic();
}

void GameNode::OnDeviceBack() {
  // The pause panel gets the back key first, then the panel of a finished level. Only a level
  // still going on stores its rest time and leaves.
  if (pauseTip && pauseTip->object().activeSelf()) return pauseTip->BtnBack();
  if (stage_ == Stage::Over) return OnDeviceBackAfterEnd();
  KeepRestClock();
  OpenLevelScreen();
}

void GameNode::GameInit() {
  // Set before any board is built, because CheckerManager finds the clue items through it.
  CheckerManager::Instance().gameNode = this;
  // Drops a restart asked for in an earlier level, so that the continue below lets the rest clock
  // run on.
  isResetClock = false;
  if (levelType != LevelType::TEACH) {
    if (btnNextLevel) btnNextLevel->SetActive(!PlayHooks::Current().isFinalLevel(data));
    clockTime->endAction = Bind(this, &GameNode::OpenTimeClock);
    TimeClockTipNode::resetAction() = Bind(this, &GameNode::ClockReset);
    pauseTip->Close();
    // Removing first keeps one handler for each tool when the same screen starts another level.
    UnsubscribeFromTools();
    UserInfoModel::Instance().userAutoTagChange += Bind(this, &GameNode::RefreshAutoTag);
    UserInfoModel::Instance().userRocketChange += Bind(this, &GameNode::RefreshRocket);
  }
  ShowAutoTag();
  ShowRocket();
  OnPauseOrContintue(false);
  InitChecker();
  UseAutoTagByItself();
}

void GameNode::ShowCountry() {
  if (levelType != LevelType::NORMAL) return;
  const auto show = [this](const SpritePtr& landscape, Color colour) {
    curBottomBg->SetSprite(landscape);
    curColorBg->SetColorTop(colour);
    // This colours the template, so it has to happen before the cells are copied from it.
    gridItem->look->Find("selectImg")->Get<Image>()->SetColor(colour.Shaded(kFillShade));
  };
  switch (PlayHooks::Current().country()) {
    case CountryEnum::MOXIGE:
      return show(bgMoXiGe, bgColorMoXiGe);
    case CountryEnum::AIJI:
      return show(bgAiJi, bgColorAiJi);
    case CountryEnum::YINDU:
      return show(bgYinDu, bgColorYinDu);
    case CountryEnum::XILA:
      return show(bgXiLa, bgColorXiLa);
    default:
      return;
  }
}

void GameNode::PlayMusic() {
  if (!GlobalData::Instance().IsBgm()) return;
  bgmAudio->Resume();
  // A paused track goes on where it stopped. Play is for when Resume had nothing to take up.
  if (!bgmAudio->isPlaying()) bgmAudio->Play();
}

void GameNode::SlideBoardIn() { checkboardAnim->PlayPoint(kBoardIn); }

void GameNode::OnPauseOrContintue(bool pause) {
  isPause = pause;
  // A tutorial has no timers or pause panel, so only the flag changes.
  if (levelType == LevelType::TEACH) return;
  if (pause) {
    bgmAudio->Pause();
    timer->PauseTime();
    clockTime->PauseTime();
    isDrag = false;
    curDragItems.clear();  // A hidden cell never hears its release.
    return;
  }
  PlayMusic();
  // Reads the flag and lowers it in one step: the clock restarts once, and later continues resume
  // it.
  std::exchange(isResetClock, false) ? StartRestClock() : clockTime->ContinueTime();
  timer->ContinueTime();
  SlideBoardIn();
}

void GameNode::Pause() {
  OnPauseOrContintue(true);
  checkerBoard->SetActive(false);
}

void GameNode::Continue() {
  if (stage_ == Stage::Over) return;
  OnPauseOrContintue(false);
  checkerBoard->SetActive(true);
  CheckComplete();  // The pause may have cut short the press that solved it.
}

void GameNode::CheckComplete() {
  CheckerManager& manager = CheckerManager::Instance();
  if (!IsBoardInPlay() || !manager.IsComplete(selectItems, tipItems)) return;
  // Set before GetNextMap, so a second call while the board slides out returns at once and cannot
  // skip a map.
  stage_ = Stage::BetweenMaps;
  // `failedAction` means that no map follows, which here is the win. The level is ended before
  // Success runs.
  manager.GetNextMap(Bind(this, &GameNode::OnNextRound), Bind(this, [this] {
                       EndLevel();
                       Success();
                     }));
}

void GameNode::OnNextRound() {
  if (specialMapProgress) specialMapProgress->RefresView();
  checkboardAnim->lastEndAction = Bind(this, [this] {
    // The same animation also brings the next board in, and would build yet another one at its end
    // if this stayed set.
    checkboardAnim->lastEndAction = nullptr;
    checkerBoard->SetActive(false);
    InitChecker();
  });
  checkboardAnim->PlayPoint(kBoardOut);
}

void GameNode::OnComplete() {
  EndLevel();
  Pause();
  LogUtils::Log("完成关卡开始结算");
}

void GameNode::EndLevel() {
  stage_ = Stage::Over;
  // Otherwise a slide that is still running would build a new board after the level has ended.
  checkboardAnim->lastEndAction = nullptr;
  UnsubscribeFromTools();
}

void GameNode::UnsubscribeFromTools() {
  UserInfoModel::Instance().userAutoTagChange.Remove(this);
  UserInfoModel::Instance().userRocketChange.Remove(this);
}

// The list is emptied as it is handed over, so a new press can collect cells while the old ones
// are still being released.
void GameNode::OnDragUp() { StartRoutine(ReleaseInTurn(std::exchange(curDragItems, {}))); }

void GameNode::ResetTimer() {
  if (levelType == LevelType::SPECIAL) timer->ResetTimer(true, data->specialLevelTime);
}

void GameNode::AskToReset() {
  if (!IsBoardInPlay()) return;
  // The question is about this board, and play goes on behind it.
  const Ref<GridItem> witness = gridItems.front().second;
  // Bound to a cell of this board, the answer is dropped once that cell is gone. Bound to the
  // screen, it would clear the next board.
  tips::Ask({.text = text::kResetBoardQuestion, .onConfirm = Bind(witness, [screen = Ref(this)] {
                                                  CheckerManager::Instance().ResetChecker(screen->gridItems);
                                                })});
}

void GameNode::StartRestClock() {
  if (IsRestClockOff()) return clockTime->CloseTimer();
  // A timer takes a length of 0 to mean the one that it had.
  clockTime->ResetTimer(true, std::max(GlobalData::Instance().CurClockTime, 1));
}

void GameNode::KeepRestClock() const {
  // The cast cuts off the fraction: 125.8 is kept as 125, and 0.6 as 0, which StartRestClock
  // raises to 1.
  if (!IsRestClockOff()) GlobalData::Instance().CurClockTime = static_cast<int>(clockTime->currentTime);
}

void GameNode::OpenTimeClock() {
  if (IsRestClockOff() || !UserInfoModel::Instance().IsVip()) return;
  // Play stays paused until an answer leads to ClockReset, which continues it.
  Pause();
  tips::Ask({.text = text::kRestReminder,
             .title = text::kRestReminderTitle,
             .onConfirm = Bind(this, &GameNode::ClockReset),
             .onCancel = Bind(this,
                              [this] {
                                // If the node opens, the restart is left to the `resetAction` that
                                // GameInit gave it. If it does not, play would stay paused without
                                // this call.
                                if (!NodeManager::OpenNode<TimeClockTipNode>()) ClockReset();
                              }),
             .confirmCaption = text::kOk,
             .cancelCaption = text::kChangeRestTime});
}

void GameNode::ClockReset() {
  // The full time and the flag are set before Continue, which reads both on its way to
  // StartRestClock. Once the level is over Continue returns early, and the flag waits until
  // GameInit clears it.
  GlobalData::Instance().CurClockTime = ChosenRestTime().second;
  isResetClock = true;
  Continue();
}
