/*
 * Fills and opens the popups of the sign-in screen. SignRewardedTip goes by the state of its day:
 * a signed one is shown as a reward received, another as details to look at. Closing it after a
 * signed day leads on to DailyKnowledge, which shows a random handbook entry; SignSevenRewarded
 * leads there too. The tip's `data` must be set before it is opened.
 */
#include "features/sign_in/sign_popups.h"

#include "account/global_data.h"
#include "features/share/share_node.h"
#include "features/shop/goods.h"
#include "features/sign_in/sign_week.h"
#include "framework/common_bundles.h"
#include "framework/translate.h"
#include "text/sign_in.h"

REGISTER_COMPONENT(DailyKnowledge);
REGISTER_COMPONENT(SignRewardedTip);
REGISTER_COMPONENT(SignSevenRewarded);

namespace {

/// Of a reward that is one thing. Null when no table has it.
SpritePtr PictureOf(const SignData& day) {
  const GlobalData& data = GlobalData::Instance();
  const std::string id = std::to_string(day.rewarded);
  // Souvenirs have a table of their own, and the other kinds are looked up among the shop's goods.
  // Call this only for rewards that are not counted: for gold, `rewarded` is an amount and would
  // be taken for an id.
  if (day.rewardedType == SignRewardedType::SOUVENIR) {
    const SouvenirDataPtr souvenir = data.souvenirDatas.FindOrLog(id, "souvenir");
    return souvenir ? CommonSprite("Souvenir", souvenir->iconId) : nullptr;
  }
  const ShopDataPtr good = data.shopDatas.FindOrLog(id, "good");
  return good ? goods::SpriteOf(*good) : nullptr;
}

}  // namespace

void DailyKnowledge::Open() {
  const std::vector<HandbookDataPtr>& entries = GlobalData::Instance().handbookDatas;
  // The pick below needs at least one entry to index.
  if (entries.empty()) return;
  OnClick(btn_share_, Bind(this, &DailyKnowledge::Share));
  const HandbookData& entry = *entries[Random::Range(0, static_cast<int>(entries.size()))];
  titleText_->SetText(entry.title);
  desText_->SetText(entry.des);
  object().SetActive(true);
}

void DailyKnowledge::Share() {
  ShareNode::RecommendToFriend(nullptr);
  Hide();
}

void SignRewardedTip::Open() {
  if (isClosing()) Hide();  // Or the end of its way out would take this reward with it.
  object().SetActive(true);
  RefreshView();
  // The state is read when the action runs, not now, so it follows whatever `data` holds by then.
  closeAction = Bind(this, [this] {
    if (data->state == SignState::OVER) dailyKnowledgeTip_->Open();
  });
}

void SignRewardedTip::RefreshView() {
  RefreshCommonet();
  data->state == SignState::OVER ? RefreshGetRwdView() : RefreshCheckView();
}

void SignRewardedTip::RefreshCommonet() {
  rewardedTypeText_->SetText(sign_week::KindOf(*data));
  rewardedDesText_->SetText(sign_week::RewardOf(*data));
  // A single thing has its own picture in `icon_`, while a counted reward uses one of the fixed
  // icons. Each is switched on or off on every call, because the same popup serves one day after
  // another.
  const bool isOneThing = !sign_week::IsCounted(data->rewardedType);
  icon_->object().SetActive(isOneThing);
  if (isOneThing) icon_->SetSprite(PictureOf(*data));
  iconGold_->SetActive(data->rewardedType == SignRewardedType::GOLD);
  iconAutoTag_->SetActive(data->rewardedType == SignRewardedType::AUTOTAG);
  iconRocket_->SetActive(data->rewardedType == SignRewardedType::ROCKET);
}

void SignRewardedTip::RefreshCheckView() { titleText_->SetText(Translate(text::kRewardDetails)); }

void SignRewardedTip::RefreshGetRwdView() { titleText_->SetText(Translate(text::kRewardReceived)); }

void SignSevenRewarded::Open() {
  OnClick(btn_getRewarded_, Bind(this, &SignSevenRewarded::Close));
  goldText_->SetText(std::to_string(rewardedGold_));
  object().SetActive(true);
}

void SignSevenRewarded::Close() {
  // This class is not a window itself, so it needs a SecondaryWindow on the same object to close.
  Get<SecondaryWindow>()->Close();
  dailyKnowledgeTip_->Open();
}
