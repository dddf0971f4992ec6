/*
 * Brings a timed play screen from its entering animation to a running clock, and stops that clock
 * while the player is asked something. After a short wait, GameInit sets up the board, reports the
 * game and starts the clocks.
 */
#include "puzzle/play/game_timed.h"

#include "puzzle/play/play_screens.h"
#include "util/runtime_tool.h"
#include "util/wait.h"

namespace {

constexpr int kFramesBeforeBoard = 3;

}  // namespace

void GameTimed::Init() {
  GameNode::Init();
  OnClick(btn_pause, Bind(this, &GameTimed::Btn_Pause));
}

void GameTimed::EnterAnimationEndAction() {
  GameNode::EnterAnimationEndAction();
  HideLevelPages();
  ClosePlayScreens(this);
  // A wait left from an earlier entry is stopped, so that it cannot set up the board a second
  // time.
  starting_.Stop();
  starting_ = StartRoutine(WaitFunc(Bind(this, &GameTimed::GameInit)));
}

Routine GameTimed::WaitFunc(Action action) {
  co_yield Util::Wait::ForEndOfFrames(kFramesBeforeBoard);
  action();
}

void GameTimed::GameInit() {
  GameNode::GameInit();
  RuntimeTool::ReportEnterGame("GameNode", *data);
  StartRestClock();
  TimerInit();
}

void GameTimed::Btn_Pause() {
  if (!IsBoardInPlay()) return;
  pauseTip->Open();
  Pause();
}

void GameTimed::RequestUsAutoTag() {
  GameNode::RequestUsAutoTag();
  Continue();
}

void GameTimed::RequestUseRocket() {
  GameNode::RequestUseRocket();
  Continue();
}
