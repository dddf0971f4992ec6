/*
 * Shows that a special level was lost, marks it as played today and starts the countdown. Open
 * needs `data` to be set already, and leaves the texts to RefreshView.
 */
#include "puzzle/play/special_failed_tip.h"

#include "account/game_tables.h"
#include "framework/audio_manager.h"
#include "framework/translate.h"
#include "puzzle/play/play_screens.h"
#include "text/play.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(SpecialFailedTip);

void SpecialFailedTip::RefreshView() {
  encourageText->SetText(Translate(text::kSpecialFailedTitle));
  desText->SetText(Translate(text::kSpecialFailed));
  timeText->SetText(Translate(text::kSpecialNextTry));
}

void SpecialFailedTip::Init() { OnClick(btnClose, Bind(this, &SpecialFailedTip::BtnClose)); }

void SpecialFailedTip::Open() {
  object().SetActive(true);
  RuntimeTool::ReportSettleGame("sft", *data);
  AudioManager::Instance().PlayEffect(AudioSoundConstantUtils::defeatedClick);
  GameTables::SetPlayedToday(data->levelId);
  // The seconds are asked for at each opening, so the countdown does not go on from an earlier
  // one.
  timer->ResetTimer(true, RuntimeTool::GetTotalSeconds());
  gameNode->KeepRestClock();
}

void SpecialFailedTip::BtnClose() { OpenLevelScreen(); }
