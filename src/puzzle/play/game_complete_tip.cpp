/*
 * Fills the panel for a solved level, then sends the settlement, whose reply adds gold and rolls
 * the number up. The video takes a second path: once watched it is reported, the reply credits the
 * player and the level's record, and the panel, if it still shows that level, opens a result
 * window. Both paths add to `curGetRewardedGold`, while `rewardedRecode` holds the amount already
 * shown.
 */
#include "puzzle/play/game_complete_tip.h"

#include "account/global_data.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "framework/audio_manager.h"
#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "framework/red_manager.h"
#include "framework/translate.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/play/play_screens.h"
#include "text/play.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/runtime_tool.h"
#include "util/text_utils.h"

REGISTER_COMPONENT(GameCompleteTip);

namespace {

using Sounds = AudioSoundConstantUtils;

constexpr int kAllStars = 3;
constexpr int kDescriptionWidth = 80;
constexpr double kStampSeconds = 3.3;

void PlaySound(const char* name) { AudioManager::Instance().PlayEffect(name); }

void CreditVideo(LevelData& level, const protocol::ReportAdvertRecord_S2C& reward) {
  PlayHooks::Current().videoRecorded(level);
  level.isLookedAd = reward.success();
  // A login since the level began has made new records.
  if (const LevelDataPtr listed = GlobalData::Instance().LevelsOf(level.countryId).Find(level.levelId)) {
    listed->isLookedAd = reward.success();
  }
  // The player's gold is raised here and not in the panel's handler, so it arrives even when the
  // panel is gone.
  UserInfoModel::Instance().AddGoldNum(reward.gold(), true);
}

}  // namespace

void GameCompleteTip::Open() {
  RuntimeTool::ReportSettleGame("gct", *data);
  PlaySound(Sounds::showGraph);
  // Has to come before RefreshStar, because it switches off the automatic play that RefreshStar
  // switches on for the earned stars.
  ResetAnim();
  OnClick(btn_collect, Bind(this, &GameCompleteTip::Close));
  OnClick(btn_ad, Bind(this, &GameCompleteTip::WatchVideo));
  // The video's gold is added when the reply comes, but its roll waits until the player closes the
  // result window.
  lookAdResultTip->closeAction = Bind(this, &GameCompleteTip::RefreshGold);
  btnAdText->SetText(Translate(text::kVideoGoldCaption, data->adRewarded));
  btnCollectText->SetText(Translate(text::kCollectPicture));
  ShowPicture();
  // Both start at zero, so the RefreshGold below writes a plain "0" without sound, and the
  // settlement's reply rolls up from there.
  rewardedRecode = data->curGetRewardedGold = 0;
  btn_ad->SetActive(!data->isLookedAd);
  RefreshGold();
  RefreshStar();
  RequestGameSettle();

  object().SetActive(true);
  const bool isPerfect = data->curStarCount == kAllStars;
  if (isPerfect) StartRoutine(PlayStampSound());
  animYinZhang->SetActive(isPerfect);
}

void GameCompleteTip::Close() {
  RedManager::Instance().SetRed(RedManager::GetCountryRed(PlayHooks::Current().country()).UnLockHandbook,
                                true);
  OpenLevelScreen();
}

void GameCompleteTip::ResetAnim() {
  // The panel can be opened again for a later level, so what the animations changed goes back to
  // its start.
  starsRect->rect().SetAnchoredPosition(startInitPos);
  for (const Ref<Image>& star : starImgList) star->SetColor(startInitColor);
  for (const Ref<CommonAnimationNew>& star : stars) star->isAutoPlay = false;
  handbookPixelAlpha->SetAlpha(1);
  animObj->SetActive(false);
  lookAdResultTip->object().SetActive(false);
}

void GameCompleteTip::ShowPicture() {
  const HandbookData& picture = *data->handbookData;
  const CommonBundles& bundles = CommonBundles::Current();
  handbookPixel->SetSprite(BundleManager::Instance().GetSprite(picture.pixId, bundles.handbook_pixAb));
  handbookHd->SetSprite(BundleManager::Instance().GetSprite(picture.hdId, bundles.handbook_hdAb));
  handbookNameText->SetText(picture.title);
  handbookDesText->SetText(MiscUtils::ReduceStringToLength(picture.des, kDescriptionWidth));
}

void GameCompleteTip::RefreshStar() {
  // The smaller of the two keeps the index within the list: 3 stars earned with 2 widgets light 2.
  const int earned = std::min(data->curStarCount, static_cast<int>(stars.size()));
  for (int i = 0; i < earned; ++i) {
    stars[i]->isAutoPlay = true;
    stars[i]->lastEndAction = [] { PlaySound(Sounds::starLv); };
  }
  if (earned == 0) return;
  // Replaces the sound that the loop gave to the last earned star. With 2 stars the first ends
  // with the sound, and the second leaves the sparkle hidden. With 3, the end of the third shows
  // it.
  stars[earned - 1]->lastEndAction =
      Bind(this, [this] { animObj->SetActive(data->curStarCount >= kAllStars); });
}

void GameCompleteTip::RefreshGold() {
  const int amount = data->curGetRewardedGold;
  if (amount <= 0) return rewardedGoldText->SetText(std::to_string(amount));
  PlaySound(Sounds::goldClick);
  // Rolls from the amount last shown: a settlement of 50 rolls from 0 to 50, and a video of 30
  // then rolls from 50 to 80.
  TextUtils::NumRollAnimation(rewardedGoldText, amount, "{0:F0}", nullptr, rewardedRecode);
  rewardedRecode = amount;
}

Routine GameCompleteTip::PlayStampSound() {
  co_yield Wait::RealSeconds(kStampSeconds);
  PlaySound(Sounds::Stamp);
}

void GameCompleteTip::RequestGameSettle() {
  settlement_.Send({.playTime = data->curUseTime, .star = data->curStarCount, .success = data->isPass},
                   Bind(this, &GameCompleteTip::ReportGameSettle_S2C));
}

void GameCompleteTip::ReportGameSettle_S2C(int gold) {
  // Added rather than assigned, so the settlement and the video may answer in either order.
  data->curGetRewardedGold += gold;
  RefreshGold();
}

void GameCompleteTip::WatchVideo() {
  if (transaction::IsBusy()) return;
  // The level and the record id are taken at the press, because the screen may have moved on to
  // another level by the time the video ends.
  AdManager::Instance().PlayRewarded(protocol::FINISH, Unowned([panel = Ref(this), level = data,
                                                                recordId = PlayHooks::Current().recordId()] {
                                       LogUtils::Log("播放过广告的回馈");
                                       RequestADRecode(panel, level, recordId);
                                     }));
}

void GameCompleteTip::RequestADRecode(const Ref<GameCompleteTip>& panel, const LevelDataPtr& level,
                                      int64_t recordId) {
  protocol::ReportAdvertRecord_C2S report = AdManager::Instance().RewardReport(protocol::FINISH);
  report.set_recordid(recordId);
  // The first handler is tied to no object and credits the reward in any case. The second is bound
  // to the panel and reads the `isLookedAd` that the first has set, so their order matters.
  transaction::SendEarned(Request(report)
                              .OnReply(Unowned([level](const protocol::Msg_S2C& reply) {
                                CreditVideo(*level, reply.reportadvertrecord());
                              }))
                              .OnReply(Bind(panel, &GameCompleteTip::ReportAdvertRecodeS2C, level)),
                          nullptr);
}

void GameCompleteTip::ReportAdvertRecodeS2C(const LevelDataPtr& level, const protocol::Msg_S2C& reply) {
  if (level != data) return;  // The panel has gone on to a later level.
  const int gold = reply.reportadvertrecord().gold();
  // The button stays when the server did not accept the video, so that the player can try again.
  btn_ad->SetActive(!data->isLookedAd);
  adRewordGold->SetText(std::to_string(gold));
  lookAdResultTip->object().SetActive(true);
  data->curGetRewardedGold += gold;
}
