/*
 * Runs a normal level on top of GameTimed with two clocks: timer gives the time used, and
 * starTimer drains the bar that decides the stars. Both are stopped and resumed together in
 * OnPauseOrContintue. Success stops them, records the result in data and plays the picture's
 * animation, whose end opens completeTip. The same data is handed to starTimer and completeTip, so
 * the stars counted during play are in it by the time the panel opens.
 */
#include "puzzle/play/game_normal.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/play_hooks.h"
#include "text/play.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(GameNormal);

namespace {

// About 1157 days, so in practice this limit does not end a level.
constexpr double kEndlessSeconds = 100'000'000;

}  // namespace

void GameNormal::Init() {
  GameTimed::Init();
  if (const std::string music = UserInfoModel::Instance().BGM(); music != kDefaultBgmId) {
    if (const AudioClipPtr clip = BundleManager::Instance().GetAudioClip(music, "Music"))
      bgmAudio->clip = clip;
  }
  OnClick(guide_btn_rocket, Bind(this, &GameNormal::GuideBtnRocket));
}

void GameNormal::Open() {
  // Only now, so that a next level that fails to start leaves the player with the panel and its buttons.
  completeTip->Hide();
  GameTimed::Open();
  timer->InitTimer(kEndlessSeconds);
  starTimer->Init(data);
  // Init clears the pause, so this has to come second; the other way round, the stars would start
  // to drain at once.
  starTimer->SetIsPause(true);
}

void GameNormal::EnterAnimationEndAction() {
  rocketGuide->SetActive(!GlobalData::Instance().GetGuideRocket());
  GameTimed::EnterAnimationEndAction();
}

void GameNormal::GameInit() {
  GameTimed::GameInit();
  pixAnim->SetSprite(BundleManager::Instance().GetSprite(data->handbookData->pixId,
                                                         CommonBundles::Current().handbook_pixAb));
  pixAnim->object().SetActive(false);
  starTimer->Init(data);
}

void GameNormal::TimerInit() { timer->ResetTimer(true, kEndlessSeconds); }

void GameNormal::RefreshView() {
  const auto country = GlobalData::Instance().countryLanguageIds.Find(PlayHooks::Current().country());
  countryLevelText->SetText(country->name + "  " + data->levelName);
}

void GameNormal::OnPauseOrContintue(bool pause) {
  GameTimed::OnPauseOrContintue(pause);
  starTimer->SetIsPause(pause);
}

void GameNormal::Success() {
  LogUtils::Log("完成关卡开始结算");
  KeepRestClock();
  OnPauseOrContintue(true);
  data->curUseTime = static_cast<int>(timer->currentTime);
  data->isPass = true;
  // Only the first pass of a newly unlocked level clears isLookedAd: the exchange lowers
  // isNewUnlock, so a later pass leaves isLookedAd as it is.
  if (std::exchange(data->isNewUnlock, false)) data->isLookedAd = false;

  rocketGuide->SetActive(false);
  checker->object().SetActive(false);
  pixAnim->object().SetActive(true);
  completeTip->data = data;
  successImgAnim->lastEndAction = Bind(this, [this] {
    checkerBoard->SetActive(false);
    completeTip->Open();
  });
  successImgAnim->PlayAll();
}

void GameNormal::EnterNextLevel() {
  if (!isClosing()) PlayHooks::Current().enterNextLevel();
}

void GameNormal::OnDeviceBackAfterEnd() {
  // Not before the panel has opened, since opening it is what settles the level.
  if (completeTip->object().activeSelf()) completeTip->Close();
}

void GameNormal::GuideBtnRocket() {
  if (!IsBoardInPlay()) return;
  const Ref<Gameing::TipItem> target = CheckerManager::Instance().GetRocket(tipItems);
  // The guide is hidden and saved as done only after this check, so without a target it stays up
  // for another try.
  if (!target) return tips::Notice(text::kRocketHasNoTarget);
  rocketGuide->SetActive(false);
  GlobalData::Instance().SaveGuideRocket();
  LaunchRocket(target, nullptr);
}
