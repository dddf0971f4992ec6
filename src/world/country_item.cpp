/*
 * Runs one country's card: entering the country, buying it, choosing its picture and sharing it.
 * What the card shows is read from `data` by RefreshView, so changes to the record appear only
 * when that runs again. Sharing goes from a request for the player's record, through a screenshot
 * with the controls hidden, to the share panel. Buying goes through a transaction that can be
 * repeated once, and the country is unlocked in GlobalData rather than here.
 */
#include "world/country_item.h"

#include <boost/describe/enum_to_string.hpp>

#include "account/global_data.h"
#include "account/login_manager.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "features/share/share_info_tip.h"
#include "features/share/share_node.h"
#include "framework/common_bundles.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/native_market_tools.h"
#include "protocol/envelope.pb.h"
#include "text/common.h"
#include "text/hub.h"
#include "util/constant_utils.h"
#include "util/log_utils.h"
#include "util/ui_utils.h"
#include "world/level_manager.h"
#include "world/level_node.h"
#include "world/main_node.h"

REGISTER_COMPONENT(CountryItem);

namespace {

/// A player who has signed out is sent to sign in first.
bool RequireSignIn() {
  if (LoginManager::Instance().GetCurLoginMode() != LoginManager::LoginMode::OFFLINE) return true;
  NodeManager::OpenNode("LoginNode");
  return false;
}

}  // namespace

void CountryItem::Init() {
  shareInfoTip_->Hide();
  FitWidth();
  Screen::resized() += Bind(this, &CountryItem::FitWidth);
  goldText_->SetColor(selfColor);
  enterText_->SetColor(selfColor);
  // The sibling app's card stops here with its single button, before anything reads `data`, which
  // the other cards must have been given by now.
  if (isStatic_) return OnClick(btn_QAST_, &CountryItem::VisitSiblingApp);

  OnClick(btn_enter_, Bind(this, &CountryItem::Enter));
  OnClick(btn_buy_, Bind(this, &CountryItem::OfferToBuy));
  OnClick(btn_pic_, Bind(this, &CountryItem::ChoosePicture));
  OnClick(btn_share_, Bind(this, &CountryItem::RequestCountryInfoC2S));
  countryText_->SetText(Translate(data->name));
  object().SetName(boost::describe::enum_to_string(id, ""));
  RefreshView();
}

void CountryItem::FitWidth() {
  // Needs a ScrollView among its parents. It runs again at each resize of the screen, so the card
  // stays as wide as the view; the height is kept.
  rect().SetSize({object().GetInParents<ScrollView>()->rect().width(), rect().height()});
}

void CountryItem::RefreshView() {
  if (isStatic_) return;
  // If the current picture is not found, the old text and sprite stay, and the rest is still
  // refreshed.
  if (const ItemDataPtr picture = GlobalData::Instance().picDatas.Find(data->curPicId)) {
    desText_->SetText(picture->iconDes);
    pic_->SetSprite(CommonSprite("Pic", picture->iconId));
  }
  goldText_->SetText(std::to_string(data->needGold));
  lockMask_->SetActive(data->isLock);
  btn_buy_->SetActive(data->isLock);
  btn_enter_->SetActive(!data->isLock);
  btn_share_->SetActive(!data->isLock);
  object().SetActive(true);
}

void CountryItem::PlayIconAnim() {
  if (data->isLock) return;
  iconAnim_->angleAnimationList.at(0).autoPlay = true;
  iconAnim_->PlayAll();
}

void CountryItem::Enter() {
  if (!RequireSignIn()) return;
  LevelManager::Instance().curCountry = id;
  // Entering clears the mark that BuyResulet sets when the country is unlocked.
  RedManager::Instance().SetRed(RedManager::GetCountryRed(id).UnLockCountry, false);
  NodeManager::OpenFloatNode<LevelNode>();
}

void CountryItem::ChoosePicture() {
  if (data->isLock) return tips::Alert({.text = text::kUnlockCountryFirst});
  // Must come before Open, which picks its tiles by the country and current picture in this
  // record.
  changePicTip->data = data;
  changePicTip->Open();
}

void CountryItem::VisitSiblingApp() {
  GlobalData::Instance().UploadClickQAST();
  NativeMarketTools::Instance().OpenMarket(ConstantUtils::QASTPackageName(), ConstantUtils::QASTAppId());
}

void CountryItem::RequestCountryInfoC2S() {
  // Further taps are ignored until the flag is cleared, either by a failed request or by the share
  // panel's closing callback. A new way out of this flow must clear it too, or the button stays
  // dead.
  if (std::exchange(isClickShare_, true)) return;
  protocol::RequestCountryInfo_C2S body;
  body.set_countryid(fmt::underlying(id));
  // The picture to share holds the country's record, which the player sees awaited.
  Request(body)
      .WithSpinner()
      .OnReply(Bind(this, &CountryItem::RequestCountryInfoS2C))
      .OnFailure(Bind(this, [this] { isClickShare_ = false; }))
      .Send();
}

void CountryItem::RequestCountryInfoS2C(const protocol::Msg_S2C& s2c) {
  const protocol::UserCountryRecord& record = s2c.requestcountryinfo().record();
  data->playTime = std::to_string(record.playtime());
  data->picCurNum = record.mapnumber();
  data->starCurNum = record.starnumber();
  // Shown before the capture is asked for, so that the record is part of the picture; SharePicture
  // hides it again.
  shareInfoTip_->Show(*data);

  UIUtils::Objects hidden = object().GetInParents<MainNode>()->controls();
  // All four can be listed whatever the card's state. On an unlocked card the buy button is
  // already inactive, and PrintScreenLong leaves such objects out, so it does not appear
  // afterwards.
  hidden.insert(hidden.end(), {btn_enter_, btn_buy_, btn_share_, btn_pic_});
  // Without content there is nothing to scroll: this takes a single slice of the screen's full
  // height, and the starting position of 0 has no effect.
  UIUtils::PrintScreenLong(nullptr, 0, Screen::Height(), Bind(this, &CountryItem::SharePicture),
                           std::move(hidden));
}

void CountryItem::SharePicture(const engine::Picture& screenshot) {
  RefreshView();
  shareInfoTip_->Hide();
  ShareNode::OpenSharePanelForPrintScreen(std::string(ConstantUtils::ShareName) + "MainNode", screenshot,
                                          text::kAppName, text::kShareInvitation, nullptr,
                                          Bind(this, [this] { isClickShare_ = false; }),
                                          /*isShowShareImg=*/true, /*isPlayBgAinm=*/true, /*isSave=*/true);
}

void CountryItem::OfferToBuy() {
  if (!RequireSignIn()) return;
  if (UserInfoModel::Instance().GoldNum() > data->needGold) {
    tips::Ask({.text = Translate(text::kBuyCountryQuestion, data->needGold),
               .onConfirm = Bind(this, &CountryItem::OnBuy)});
  } else {
    tips::Alert({.text = Translate(text::kTooPoorForCountry, data->name)});
  }
}

void CountryItem::OnBuy() { SendPurchase(/*isFirstTry=*/true); }

Routine CountryItem::BuyAgainOnceFree() {
  // Lets the handler that started this routine return before the transaction's state is looked at.
  co_yield Wait::NextFrame();
  co_yield Wait::Until([] { return !transaction::IsUnderWay(); });
  // The country may have been unlocked during the wait, and then there is nothing left to buy.
  if (data->isLock) SendPurchase(/*isFirstTry=*/false);
}

void CountryItem::SendPurchase(bool isFirstTry) {
  LogUtils::Log(fmt::format("购买新国家->请求解锁->{}->解锁需要金币:{}->玩家拥有金币:{}", object().name(),
                            data->needGold, UserInfoModel::Instance().GoldNum()));
  protocol::RequestUnlockCountryInfo_C2S body;
  body.set_countryid(fmt::underlying(id));
  Request request(body);
  // Only the first try arranges a repeat, so one confirmation leads to two requests at the most.
  if (isFirstTry) request.WhenHeardButUnread(Bind(this, [this] { StartRoutine(BuyAgainOnceFree()); }));
  // The Unowned handlers capture the country's id and not the card, so the unlocking does not
  // depend on the card still being there; the bound ones only report the result on it. "Already
  // bought" counts as success: it unlocks the country with isPaidNow false and shows the same
  // notice as a normal reply. Other error codes unlock nothing.
  transaction::Send(
      std::move(request)
          .Expecting(protocol::ERROR_ALREADY_BUY)
          .OnReply(
              Unowned([country = id] { GlobalData::Instance().UnlockCountry(country, /*isPaidNow=*/true); }))
          .OnReply(Bind(this, &CountryItem::BuyResulet, true))
          .OnFailure(Unowned([country = id](int code) {
            // Bought by a purchase whose answer was lost.
            if (code == protocol::ERROR_ALREADY_BUY)
              GlobalData::Instance().UnlockCountry(country, /*isPaidNow=*/false);
          }))
          .OnFailure(Bind(this, [this](int code) { BuyResulet(code == protocol::ERROR_ALREADY_BUY); })));
}

void CountryItem::BuyResulet(bool isRecode) {
  LogUtils::Log(fmt::format("新国家解锁返回服务器记录状态：{}", isRecode ? "True" : "False"));
  if (!isRecode) return tips::Notice(text::kCountryNotUnlocked);
  tips::Notice(text::kCountryUnlocked);
  RedManager::Instance().SetRed(RedManager::GetCountryRed(id).UnLockCountry, true);
}
