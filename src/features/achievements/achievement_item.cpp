/*
 * Draws one row of the list from its `data` record and plays the stamp on it after a claim. `data`
 * has to be set before `Init`, which binds both buttons to the same popup and draws the row. From
 * then on `RefreshView` alone brings the row up to date, so it can be called whenever the record
 * changes or is replaced.
 */
#include "features/achievements/achievement_item.h"

#include "features/shop/goods.h"
#include "framework/audio_manager.h"
#include "framework/common_bundles.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(AchievementItem);

namespace {

constexpr double kSecondsBeforeStamp = 0.5;
constexpr double kSecondsOfStamp = 0.5;

}  // namespace

void AchievementItem::Init() {
  OnClick(btn_getRewarded_, Bind(this, &AchievementItem::OpenRewardedTip));
  OnClick(btnClick_, Bind(this, &AchievementItem::OpenRewardedTip));
  object().SetName(data->id);
  icon_->SetSprite(CommonSprite("Achievement", data->iconId));
  titleText_->SetText(data->titleId);
  RefreshView(false);
}

void AchievementItem::RefreshView(bool isPlayAnim) {
  btnClick_->SetActive(!data->IsClaimable());
  btn_getRewarded_->SetActive(data->IsClaimable());
  desText_->SetText(fmt::format("{}   ({}/{})", data->desId, data->curPogress, data->pogressMax));
  // Cast first, as 3 / 10 in whole numbers would be 0. A goal of 0 is divided as 1, which keeps 0
  // / 0 out of the bar.
  progress_->SetFillAmount(static_cast<float>(data->curPogress) /
                           static_cast<float>(std::max(data->pogressMax, 1)));
  icon_->SetColor(data->isComplete ? Color::White() : kSilhouette);
  completeIcon_->SetActive(data->isComplete && data->isGetRewarded);
  if (data->isComplete && isPlayAnim) PlayRewardedAnim();
}

void AchievementItem::OpenRewardedTip() {
  rewardedTip_->data = data;
  rewardedTip_->item = this;
  rewardedTip_->Init();
}

void AchievementItem::PlayRewardedAnim() {
  AudioManager::Instance().PlayEffect(AudioSoundConstantUtils::Stamp);
  // `RefreshView` has just shown this mark for a claimed record. It is hidden until the stamp has
  // landed, 0.5 + 0.5 = 1 second later.
  completeIcon_->SetActive(false);
  StartRoutine(Stamp());
}

Routine AchievementItem::Stamp() {
  co_yield Wait::Seconds(kSecondsBeforeStamp);
  rewardedAnim_->object().SetActive(true);
  rewardedAnim_->Play();
  co_yield Wait::Seconds(kSecondsOfStamp);
  rewardedAnim_->object().SetActive(false);
  completeIcon_->SetActive(true);
}
