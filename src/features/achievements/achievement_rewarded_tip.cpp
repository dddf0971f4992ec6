/*
 * Shows the reward of one achievement and carries a claim through to its outcome. An answered
 * claim goes to `GetRewardedResult`; one whose outcome is in doubt goes to `ReadClaimBack`, which
 * fetches the list and goes by its claim flag. Both ways meet in `AnnounceClaim` when the reward
 * was granted. The handlers hold the record and not the popup, so they can finish after the player
 * has left.
 */
#include "features/achievements/achievement_rewarded_tip.h"

#include "account/global_data.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "features/achievements/achievement_node.h"
#include "features/shop/goods.h"
#include "framework/common_bundles.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/secondary_window.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/achievements.h"
#include "util/log_utils.h"
#include "util/parse.h"

REGISTER_COMPONENT(AchievementRewardedTip);

namespace {

void ReceiveGold(const AchievementData& task) {
  const std::optional<int64_t> gold = ParseNumber<int64_t>(task.rewarded);
  // The reward comes as text. If it does not parse as a whole number, no gold is added.
  if (!gold) return transaction::RejectReply("The gold of an achievement", task.rewarded);
  UserInfoModel::Instance().AddGoldNum(*gold, true);
}

void ReceiveSouvenir(const AchievementData& task) {
  if (const auto souvenir = GlobalData::Instance().souvenirDatas.FindOrLog(task.rewarded, "souvenir")) {
    souvenir->isOwn = true;
  }
  RedManager& dots = RedManager::Instance();
  // The other types have their country's number.
  if (task.type != AchievementType::Daily)
    dots.SetRed(RedManager::GetCountryRed(task.type).UnLockSouever, true);
  dots.SetRed(RedType::Menu_Track, true);
  dots.SetRed(RedType::Track, true);
}

}  // namespace

void AchievementRewardedTip::Init() {
  LogUtils::Log("成就领奖弹窗");
  OnClick(btnGetRewarded_, Bind(this, &AchievementRewardedTip::GetRewarded));
  // `CloseOnClaim` leaves an action on the window that stamps a row. It is cleared here, so that
  // simply closing the popup this time stamps nothing.
  Get<SecondaryWindow>()->closeAction = nullptr;
  object().SetActive(true);
  RefreshView();
}

void AchievementRewardedTip::RefreshView() {
  achievementIcon_->SetSprite(CommonSprite("Achievement", data->iconId));
  achievementIcon_->SetColor(data->isComplete || data->isGetRewarded ? Color::White() : kSilhouette);
  titleText_->SetText(data->titleId);
  desText_->SetText(data->desId);
  rewardedNameText_->SetText(Translate(data->rewTitle));

  // The offer and the state are opposites: one group shows exactly when the other is hidden.
  for (const Ref<SceneObject>& offer : {bgAnim_, btnGetRewarded_, bar1_})
    offer->SetActive(data->IsClaimable());
  for (const Ref<SceneObject>& state : {noComplete_, bar2_}) state->SetActive(!data->IsClaimable());
  // For a claimable achievement `noComplete_` has just been hidden, so the search has to take in
  // inactive objects. Otherwise the text tells apart the two reasons for there being nothing to
  // claim.
  noComplete_->GetInChildren<Text>(/*includeInactive=*/true)
      ->SetText(Translate(data->isGetRewarded ? text::kAchievementClaimed : text::kAchievementUnfinished));

  const bool isGold = data->rewardedType == RewardedType::Gold;
  goldIcon_->SetActive(isGold);
  gold_->SetActive(isGold);
  rewardedIcon_->object().SetActive(!isGold);
  // `rewarded` is an amount for gold; for a souvenir it is the name of the sprite, and
  // `ReceiveSouvenir` looks up the record by it too.
  isGold ? goldText_->SetText(data->rewarded)
         : rewardedIcon_->SetSprite(CommonSprite("Souvenir", data->rewarded));
}

void AchievementRewardedTip::GetRewarded() {
  // The record may have changed since the button was drawn, for instance when a list came in.
  if (!data->IsClaimable()) return;
  protocol::RequestGetGift_C2S body;
  body.set_id(std::stoi(data->id));
  // Each handler captures the record as it is now, since `data` may point to another achievement
  // by the time of the answer.
  transaction::Send(Request(body)
                        .OnReply(Unowned([task = data] { GetRewardedResult(task, true); }))
                        .OnFailure(Unowned([task = data](int code) {
                          // A code in doubt does not mean a refusal: the reward may have been
                          // granted, so no failure is shown until the list has been read back.
                          if (!transaction::IsInDoubt(code)) GetRewardedResult(task, false);
                        })),
                    Unowned([task = data] { ReadClaimBack(task); }));
}

void AchievementRewardedTip::GetRewardedResult(const AchievementDataPtr& task, bool success) {
  LogUtils::Log(fmt::format("成就领奖结果：{}", BoolText(success)));
  if (!success) return tips::Alert({text::kClaimFailed});
  // Set before the announcement, because the row and the popup are redrawn from this flag.
  task->isGetRewarded = true;
  if (task->rewardedType == RewardedType::Gold) ReceiveGold(*task);
  AnnounceClaim(task);
}

void AchievementRewardedTip::ReadClaimBack(const AchievementDataPtr& task) {
  Request(protocol::REQUEST_ACHIEVEMENTS_LIST_C2S)
      .OnReply(&AchievementNode::RequestAchievementsListS2C)
      .OnReply(Unowned([task] {
        const Ref<AchievementNode> screen = NodeManager::GetNode<AchievementNode>();
        if (screen) screen->RefreshItems();
        // The holdings are being read back as well, so the gold is not added here.
        const AchievementDataPtr now = GlobalData::Instance().achievementDatas.Find(task->id);
        // Looked up again by id, as a login in between replaces the records and the list was
        // written into the new ones. A record that is gone or still unclaimed counts as a failed
        // claim.
        if (!now || !now->isGetRewarded) return GetRewardedResult(task, false);
        LogUtils::Log("成就领奖结果：true");
        AnnounceClaim(now);
      }))
      .OnFailure(Unowned([task] { GetRewardedResult(task, false); }))
      .Send();
}

// Souvenirs are handed over here rather than in `GetRewardedResult`, so that a claim confirmed by
// the list brings them too.
void AchievementRewardedTip::AnnounceClaim(const AchievementDataPtr& task) {
  if (task->rewardedType == RewardedType::Souever) ReceiveSouvenir(*task);
  GlobalData::Instance().RequestAchievementsStatus_C2S();
  if (const auto screen = NodeManager::GetNode<AchievementNode>()) screen->ShowClaim(task);
}

bool AchievementRewardedTip::CloseOnClaim(const AchievementDataPtr& claimed) {
  // Compares the records themselves. On false, `ShowClaim` stamps the row directly.
  if (!object().activeSelf() || data != claimed) return false;
  RefreshView();
  const Ref<SecondaryWindow> window = Get<SecondaryWindow>();
  // Has to be set before `Close`, so that the stamp comes down once the popup no longer covers the
  // row.
  window->closeAction = Bind(item, &AchievementItem::RefreshView, true);
  window->Close();
  return true;
}
