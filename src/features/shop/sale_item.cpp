/*
 * Draws a shop record as a shelf item and carries a click through to ownership. An owned good is
 * put to use at once; otherwise the record's unlock type picks a confirmation. Gold and shares
 * then go through Buy, videos through an advert report, and both replies end in UnLockSaleItem
 * once the good is earned. The result is written to the shared record, from which the shelves are
 * redrawn. Music goods also have a timed preview, kept apart from the purchase.
 */
#include "features/shop/sale_item.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/share/share_node.h"
#include "features/shop/goods.h"
#include "features/shop/shop_node.h"
#include "features/shop/transaction.h"
#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"
#include "text/shop.h"
#include "util/parse.h"

REGISTER_COMPONENT(SaleItem);

namespace {

/// Long enough to know a tune by.
constexpr double kPreviewSeconds = 20;

/// The shop that is open by now need not be the one that asked.
void AskForGoodsAgain() {
  if (const Ref<ShopNode> shop = NodeManager::GetNode<ShopNode>()) shop->RequestSkuListC2S();
}

}  // namespace

void SaleItem::Init() {
  goldTxt_->SetText(std::to_string(data->price));
  ::OnClick(click_, Bind(this, &SaleItem::OnClick));
  ::OnClick(btnPlayClip_, Bind(this, &SaleItem::Audition));
  // Activation comes before the refresh, because RefreshAudiotionState clears isPlay on an object
  // that is inactive in the scene.
  object().SetActive(true);
  RefreshView();
}

void SaleItem::RefreshView() {
  icon_->SetSprite(goods::SpriteOf(*data));
  if (data->saleType == SaleType::BGM) RefreshAudiotionState();
  nameText_->SetText(data->nameLanguageId);
  if (desText_) desText_->SetText(data->des);
  object().SetName(data->id);
  RefreshSaleState();
}

void SaleItem::RefreshSaleState() {
  if (goods::IsOutOfReach(*data)) return icon_->SetColor(kSilhouette);
  // White undoes the silhouette tint left from a time when the country was still locked.
  icon_->SetColor(Color::White());
  data->isCurUse ? Select() : DisSelect();
  stateOwn_->SetActive(data->isSaled);

  // A badge shows while the good is not owned and is unlocked in that badge's way, so at most one
  // of the three is visible. With 1 of 3 videos seen, the advert badge reads "1/3".
  const auto offer = [this](StateText& badge, SaleObtainType way, const std::string& value) {
    badge.object().SetActive(!data->isSaled && data->unlockType == way);
    badge.SetValue(value);
  };
  const std::string progress = fmt::format("{}/{}", data->unlockProgress, data->unlockNum);
  offer(*stateGold_, SaleObtainType::GOLD, std::to_string(data->price));
  offer(*stateShare_, SaleObtainType::SHARE, progress);
  offer(*stateAd_, SaleObtainType::AD, progress);
}

void SaleItem::Select() {
  if (curUse_) curUse_->SetActive(true);
}

void SaleItem::DisSelect() {
  if (curUse_) curUse_->SetActive(false);
}

bool SaleItem::IsSilentTune(const ShopData& good) {
  return good.saleType == SaleType::BGM && !GlobalData::Instance().IsBgm();
}

void SaleItem::SayTheMusicIsOff() { tips::Notice(text::kTuneWhileMusicOff); }

void SaleItem::Audition() {
  isPlay = !isPlay;
  // isPlay has already been flipped when the shop is told, and the widgets follow after that.
  shopNode->CheckLastAudition(this);
  RefreshAudiotionState();
}

void SaleItem::RefreshAudiotionState() {
  // A refresh while the item is hidden ends the preview, since nothing may play from an inactive
  // item.
  isPlay = isPlay && object().activeInScene();
  auditionState_.at(0)->SetActive(isPlay);
  auditionState_.at(1)->SetActive(!isPlay);
  // The old timer is stopped on every refresh; left running, it would cut a newly started preview
  // short. A refresh during playback therefore starts the clip and its time limit anew.
  previewEnd_.Stop();
  if (!isPlay) return audition_->Pause();
  audition_->clip = BundleManager::Instance().GetAudioClip(data->id, "Music");
  audition_->Play();
  previewEnd_ = StartRoutine(EndPreview());
}

Routine SaleItem::EndPreview() {
  co_yield Wait::Seconds(kPreviewSeconds);
  // Audition is a toggle, so without this test a preview that had already stopped would start
  // again.
  if (isPlay) Audition();
}

void SaleItem::OnClick() {
  if (goods::IsOutOfReach(*data)) return tips::Notice(text::kPictureOfLockedCountry);
  if (data->isSaled) {
    ShopNode::ChangeItem(*data);
    if (IsSilentTune(*data)) SayTheMusicIsOff();
    return;
  }
  // This test comes after the owned case, so switching between owned goods works even while a
  // transaction is under way.
  if (transaction::IsBusy()) return;
  if (data->unlockType == SaleObtainType::GOLD) GoldUnlock();
  if (data->unlockType == SaleObtainType::AD) LookAdUnlock();
  if (data->unlockType == SaleObtainType::SHARE) ShareUnlock();
}

void SaleItem::GoldUnlock() {
  // A balance equal to the price is not enough here, unlike for the tools of a play screen.
  if (UserInfoModel::Instance().GoldNum() <= data->price) return tips::Alert({text::kGoToGoldStore});
  // The lambda copies the record pointer and not `this`, so the answer can come after the item is
  // destroyed.
  tips::Ask({.text = Translate(text::kBuyForGoldQuestion, data->price),
             .onConfirm = Unowned([good = data] { Buy(good); })});
}

void SaleItem::LookAdUnlock() {
  // The question names what is left: with 3 videos needed and 1 seen, it says 2.
  tips::Ask({.text = Translate(text::kVideosToGo, data->unlockNum - data->unlockProgress),
             .onConfirm = Unowned([good = data] { PlayAd(good); })});
}

void SaleItem::ShareUnlock() {
  tips::Ask({.text = Translate(text::kSharesToGo, data->unlockNum - data->unlockProgress),
             .onConfirm = Unowned([good = data] { Share(good); })});
}

void SaleItem::PlayAd(const ShopDataPtr& good) {
  // The report to the server is sent from the reward callback, so the good makes no progress
  // before that runs.
  AdManager::Instance().PlayRewarded(protocol::STORE, Unowned([good] { RequestAdUnlock(good); }));
}

void SaleItem::RequestAdUnlock(const ShopDataPtr& good) {
  protocol::ReportAdvertRecord_C2S report = AdManager::Instance().RewardReport(protocol::STORE);
  report.set_storeid(std::stoi(good->id));
  transaction::SendEarned(Request(report).OnReply(Unowned(std::bind_front(&RequestAdvertRecodeS2C, good))),
                          &AskForGoodsAgain);
}

void SaleItem::RequestAdvertRecodeS2C(const ShopDataPtr& good, const protocol::Msg_S2C& msg) {
  ShareOrAdRewarded(good, msg.reportadvertrecord().storenumber());
}

void SaleItem::Share(const ShopDataPtr& good) {
  // Every close of the panel counts, shared or not.
  ShareNode::RecommendToFriend(Unowned([good] { Buy(good); }));
}

// Serves both gold and share goods with the same payment value; the unlock type separates them,
// here in the way of sending and again when the reply is read.
void SaleItem::Buy(const ShopDataPtr& good) {
  protocol::RequestBuySKU_C2S body;
  body.set_skuid(std::stoi(good->id));
  body.set_payment(protocol::PAY_5);
  Request request(body);
  request.OnReply(Unowned(std::bind_front(&RequestBuySkuS2C, good)));
  if (good->unlockType == SaleObtainType::SHARE) return transaction::SendEarned(request, &AskForGoodsAgain);
  transaction::Send(request, &AskForGoodsAgain);
}

void SaleItem::RequestBuySkuS2C(const ShopDataPtr& good, const protocol::Msg_S2C& msg) {
  // A reply to a gold order means the good is bought, with no count to read. For shares the count
  // arrives as text and has to be parsed; if that fails, the record stays unchanged and the list
  // of goods is requested again.
  if (good->unlockType == SaleObtainType::GOLD) return UnLockSaleItem(good);
  const std::string& made = msg.requestbuysku().surplusnum();
  if (const std::optional<int> count = ParseNumber<int>(made)) return ShareOrAdRewarded(good, *count);
  transaction::RejectReply("The count of shares", made);
  AskForGoodsAgain();
}

void SaleItem::ShareOrAdRewarded(const ShopDataPtr& good, int count) {
  // Zero means finished, not "none yet". A count of 2 with 5 needed is stored as progress, and the
  // badge then reads "2/5".
  if (count == 0) return UnLockSaleItem(good);
  good->unlockProgress = count;
  ShopNode::RefreshShelves();
}

void SaleItem::UnLockSaleItem(const ShopDataPtr& good) {
  // The price is taken off the local balance for gold goods alone, so a good priced at 300 adds
  // -300; videos and shares leave the gold as it is.
  if (good->unlockType == SaleObtainType::GOLD) UserInfoModel::Instance().AddGoldNum(-good->price, true);
  goods::Receive(*good);
  // A tune put to use while the music is off is heard only later, which the player learns after the news.
  const Action then = IsSilentTune(*good) ? Action(&SayTheMusicIsOff) : nullptr;
  TipManager::Instance().OpenTip(TipType::SimpleTip, Translate(text::kGoodObtained) + good->nameLanguageId,
                                 "", 0, then);
  ShopNode::ChangeItem(*good);
  // The shelves are redrawn last, because their badges depend on the ownership and progress that
  // Receive has just written.
  ShopNode::RefreshShelves();
}
