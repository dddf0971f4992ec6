/*
 * Plays a special level on top of GameTimed against a clock that can run out, which calls Failed.
 * Success and Failed both go through Finish, which lets the first of them through and stops the
 * other, so that one result is stored and one panel opened. GameInit closes both panels and lowers
 * isComplete, so that the board can end again.
 */
#include "puzzle/play/game_special.h"

#include "framework/translate.h"
#include "puzzle/play/play_screens.h"
#include "text/account.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(GameSpecial);

void GameSpecial::Init() {
  GameTimed::Init();
  timer->endAction = Bind(this, &GameSpecial::Failed);
}

void GameSpecial::Open() {
  GameTimed::Open();
  timer->InitTimer(data->specialLevelTime);
  MapProgressInit();
}

void GameSpecial::GameInit() {
  specialCompleteTip->Close();
  specialFailedTip->Close();
  isComplete = false;
  GameTimed::GameInit();
}

void GameSpecial::MapProgressInit() {
  specialMapProgress->SetData();
  specialMapProgress->Create();
  specialMapProgress->RefresView();
  specialMapProgress->Init();
  LogUtils::Log("countryLevelText:");
}

void GameSpecial::RefreshView() { countryLevelText->SetText(Translate(text::kSpecialLevelName)); }

bool GameSpecial::Finish(bool isPass) {
  // If the clock runs out after Success, isComplete is already true, so Failed returns without
  // touching data->isPass.
  if (std::exchange(isComplete, true)) return false;
  specialMapProgress->RefresView();
  OnComplete();
  data->isPass = isPass;
  return true;
}

void GameSpecial::Success() {
  if (!Finish(true)) return;
  specialCompleteTip->SetData(data);
  specialCompleteTip->RefreshView();
  specialCompleteTip->Init();
  specialCompleteTip->Open();
}

void GameSpecial::Failed() {
  if (!Finish(false)) return;
  specialFailedTip->data = data;
  specialFailedTip->RefreshView();
  specialFailedTip->Init();
  specialFailedTip->Open();
}

void GameSpecial::OnDeviceBackAfterEnd() {
  if (specialCompleteTip->object().activeSelf() || specialFailedTip->object().activeSelf()) OpenLevelScreen();
}
