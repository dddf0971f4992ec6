/*
 * Settles a special level that was passed, and shows the gold once the server has answered. Open
 * reports the end, marks the level as played today and sends the settlement, while the reply fills
 * in the texts and makes the panel visible. SetData has to come before Open, which uses both the
 * level and its id.
 */
#include "puzzle/play/special_complete_tip.h"

#include "account/game_tables.h"
#include "framework/translate.h"
#include "puzzle/play/play_screens.h"
#include "text/play.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(SpecialCompleteTip);

namespace {

/// A special level has no stars and no time of its own to report.
constexpr Settlement::Result kPassed{.playTime = 300, .star = 3};

}  // namespace

void SpecialCompleteTip::SetData(LevelDataPtr level) {
  data = std::move(level);
  levelId = data->levelId;
  levelType = data->levelType;
}

void SpecialCompleteTip::RefreshView() {
  encourageText->SetText(Translate(text::kSpecialPassedTitle));
  desText->SetText(Translate(text::kSpecialPassed));
  rewardedGoldText->SetText(std::to_string(data->curGetRewardedGold));
  object().SetActive(true);
}

void SpecialCompleteTip::Init() {
  OnClick(btn_getRewarded, Bind(this, &SpecialCompleteTip::BtnGetRewarded));
  btnGetRewardedText->SetText(Translate(text::kTakeSpecialReward));
}

void SpecialCompleteTip::Open() {
  RuntimeTool::ReportSettleGame("sct", *data);
  GameTables::SetPlayedToday(levelId);
  bg_anim->PlayAll();
  gameNode->KeepRestClock();
  ReportGameSettleC2S();
}

void SpecialCompleteTip::ReportGameSettleC2S() {
  // The level is held apart from the panel, so the gold is recorded even when the panel has gone
  // by then. It is written before RefreshView, which reads it.
  settlement_.Send(kPassed, Unowned([panel = Ref(this), level = data](int gold) {
                     level->curGetRewardedGold = gold;
                     LogUtils::Log("服务器返回游戏结算金币" + std::to_string(gold));
                     if (panel) panel->RefreshView();
                   }));
}

void SpecialCompleteTip::BtnGetRewarded() { OpenLevelScreen(); }
