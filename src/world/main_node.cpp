/*
 * Runs the main screen, a row of country cards with a dot for each, and blends the background as
 * the player scrolls. CreateCards fits the country records into fixed card slots, and
 * countryItems_ then lets later changes find their card. On opening, the server is asked for the
 * unlocked countries and, once they are in, for the goods the player owns. While scrolling,
 * RefreshIndexView measures against the place of the content at the last centring and derives
 * direction and colours from it.
 */
#include "world/main_node.h"

#include <boost/describe/enum_to_string.hpp>

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "app/start_page.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "net/request.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"
#include "text/hub.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "world/gold_label.h"
#include "world/menu_node.h"

REGISTER_COMPONENT(MainNode);

namespace {

constexpr float kGoldBoxWidth = 170;
constexpr float kGoldBoxWidthPerDigit = 23;
/// In card widths.
constexpr float kCentredWithin = 0.01f;
// The dots of distant cards fade no further than this, so they stay visible.
constexpr float kFaintestDot = 0.3f;
/// The screen centres its first card several times as it opens, which is no reason to move the picture.
constexpr int kQuietCentrings = 3;

}  // namespace

void MainNode::Init() {
  Node::Init();
  GlobalData& data = GlobalData::Instance();
  UserInfoModel& user = UserInfoModel::Instance();
  AddListenerS2C(protocol::ALERT_NEW_ACHIEVEMENT_S2C);
  if (RuntimeTool::IsTimeEnd(data.RegistTime()) && !user.IsVip()) AdManager::Instance().Play(AdType::Splash);

  OnClick(gold_, [] { NodeManager::OpenNode("GoldStoreNode"); });
  OnClick(btn_menu_, [] {
    RedManager::Instance().SetRed(RedType::Menu, false);
    NodeManager::OpenNode<MenuNode>();
  });
  user.usergoldChange += Bind(this, &MainNode::RefreshGold);
  rectCenter_->onItemChanged += Bind(this, &MainNode::RefreshIndexView);
  data.resetPicEvent += Bind(this, &MainNode::RefreshCountryData);
  data.unlockCountryEvent += Bind(this, &MainNode::RefreshCountryData);
  CreateCards();
}

void MainNode::CreateCards() {
  for (const auto& [id, country] : GlobalData::Instance().countryDatas) {
    const Ref<CountryItem> card = CardSlotOf(id);
    // A country without a slot on this screen gets neither card nor dot, and RefreshCountryData
    // passes it over later.
    if (!card) continue;
    const std::string name = boost::describe::enum_to_string(id, "");
    LogUtils::Log(name);
    const Ref<SceneObject> dot = Instantiate(*indexItem_, indexContent_);
    dot->SetName(name);
    dot->SetActive(true);
    OnClick(dot, Bind(this, [this, card] { rectCenter_->SetCenter(card->object()); }));

    // These fields are filled before Init, so that the card finds its record and its dot there.
    card->id = id;
    card->index = dot;
    card->changePicTip = changePicTip_;
    card->data = country;
    card->Init();
    countryItems_[id] = card;
  }
  // Gives the background a colour before any card has been centred.
  PublishColor(moxige_->backgroundColor());
}

Ref<CountryItem> MainNode::CardSlotOf(CountryEnum country) const {
  switch (country) {
    case CountryEnum::MOXIGE:
      return moxige_;
    case CountryEnum::AIJI:
      return aiji_;
    case CountryEnum::YINDU:
      return yindu_;
    case CountryEnum::XILA:
      return xila_;
    case CountryEnum::QAST:
      return QAST_;
    default:
      return nullptr;
  }
}

void MainNode::Open() {
  Node::Open();
  RefreshGold(UserInfoModel::Instance().GoldNum());
  // Every login makes new records.
  for (const auto& [id, country] : GlobalData::Instance().countryDatas) RefreshCountryData(id, country);
  rectCenter_->SetCenter(moxige_->object());
  changePicTip_->Hide();
  RequestUnlockCountryListC2S();
}

void MainNode::Close(bool isActiveClose) {
  // Takes off the four subscriptions made in Init, so that no event reaches a closed screen.
  rectCenter_->onItemChanged.Remove(this);
  UserInfoModel::Instance().usergoldChange.Remove(this);
  GlobalData::Instance().resetPicEvent.Remove(this);
  GlobalData::Instance().unlockCountryEvent.Remove(this);
  Node::Close(isActiveClose);
}

void MainNode::RefreshGold(int64_t num) {
  goldNumText_->SetText(GoldLabel(num));
  RefreshGoldUI(static_cast<int>(goldNumText_->text().size()));
}

void MainNode::RefreshGoldUI(int textLength) {
  LayoutRect& box = gold_->rect();
  // The box grows with its text: a label of 4 characters gives 170 + 23 * 4 = 262. The height
  // stays as it is.
  box.SetSize({kGoldBoxWidth + kGoldBoxWidthPerDigit * static_cast<float>(textLength), box.height()});
}

void MainNode::RefreshCountryData(CountryEnum countryId, const CountryDataPtr& data) {
  const auto card = countryItems_.find(countryId);
  if (card == countryItems_.end()) return;
  card->second->data = data;
  card->second->RefreshView();
}

void MainNode::RequestUnlockCountryListC2S() {
  Request(protocol::REQUEST_UNLOCK_COUNTRY_LIST_C2S)
      .OnReply(Bind(this, &MainNode::RequestUnlockCountryListS2C))
      .Send();
}

void MainNode::RequestUnlockCountryListS2C(const protocol::Msg_S2C& s2c) {
  LogUtils::Log("请求国家解锁列表成功============================");
  const GlobalData& data = GlobalData::Instance();
  for (const protocol::CountryStatus& status : s2c.requestunlockcountrylist().countrylist()) {
    // An id that the table lacks is logged and skipped, so one unknown country does not stop the
    // others.
    const CountryDataPtr country = data.countryDatas.FindOrLog(CountryEnum{status.countryid()}, "country");
    if (!country) continue;
    country->isLock = false;
    // A picture that is not known here leaves the country with the one it has. A known one must
    // have a shop record under the same id, since at throws otherwise.
    if (data.picDatas.contains(status.countrypicture())) {
      country->curPicId = status.countrypicture();
      data.shopDatas.at(country->curPicId)->isCurUse = true;
    }
    RefreshCountryData(country->countryId, country);
  }
  // Asked for from within the reply, so the goods are marked after the countries have their state.
  Request(protocol::REQUEST_SKU_LIST_C2S).OnReply(&MainNode::MarkOwnedGoods).Send();
}

void MainNode::MarkOwnedGoods(const protocol::Msg_S2C& s2c) {
  const GlobalData& data = GlobalData::Instance();
  for (const protocol::ShopInfo& info : s2c.requestskulist().shopinfo()) {
    // The server sends the id as a number, while the shop table is keyed by text: 1203 is looked
    // up as "1203".
    const ShopDataPtr good = data.shopDatas.Find(std::to_string(info.skuids()));
    if (!good || !info.isfave()) continue;  // The list also has goods that are only partly earned.
    good->isSaled = true;
    // A good that is a picture is marked in two tables, and its picture record must exist under
    // the same id.
    if (good->saleType == SaleType::PIC) data.picDatas.at(good->id)->isOwn = true;
  }
}

void MainNode::CommonSuccessResult(const protocol::Msg_S2C& msg) {
  Node::CommonSuccessResult(msg);
  // A common result carries the id of the request it answers, and that one decides. Other messages
  // go by their own id.
  switch (msg.has_commonresult() ? msg.commonresult().protoid() : msg.protoid()) {
    case protocol::REPORT_RESET_COUNTRY_INFO_C2S:
      LogUtils::Log("主页->设置国家贴纸成功");
      return tips::Notice(text::kPictureChanged);
    case protocol::REQUEST_UNLOCK_COUNTRY_INFO_C2S:
      return GlobalData::Instance().RefreshRecode(true);
    case protocol::ALERT_NEW_ACHIEVEMENT_S2C:
      return LogUtils::Log("获得新成就");
    default:
      return;
  }
}

void MainNode::CommonFailedResult(const protocol::CommonResult_S2C& msg) {
  Node::CommonFailedResult(msg);
  switch (msg.protoid()) {
    case protocol::REQUEST_UNLOCK_COUNTRY_LIST_C2S:
      LogUtils::Log("请求已解锁国家列表失败============================");
      return tips::Notice(text::kCountriesNotLoaded);
    case protocol::REQUEST_SKU_LIST_C2S:
      LogUtils::Log("请求已购买物品列表============================");
      return tips::Notice(text::kOwnedGoodsNotLoaded);
    case protocol::REPORT_RESET_COUNTRY_INFO_C2S:
      LogUtils::Log("主页->设置国家贴纸失败");
      return tips::Notice(text::kPictureNotChanged);
    case protocol::REQUEST_UNLOCK_COUNTRY_INFO_C2S:
      // The counterpart of the call in CommonSuccessResult: GlobalData hears of either outcome of
      // an unlock.
      return GlobalData::Instance().RefreshRecode(false);
    default:
      return;
  }
}

void MainNode::RefreshIndexView(const Ref<SceneObject>& go, float scaleSpaceToCenter) {
  const Ref<CountryItem> card = go->Get<CountryItem>();
  if (!card || !card->index) return;
  // Tiny leftovers of a snap count as centred: 0.008 of a card width becomes 0, while 0.02 stays.
  const float distance = scaleSpaceToCenter <= kCentredWithin ? 0 : scaleSpaceToCenter;
  if (distance == 0) OnCardCentred(*card);
  card->background->SetEnabled(false);
  // At a distance of 0.4 the dot has an alpha of 0.6; at 0.9 it would be 0.1 and is held at 0.3.
  card->index->Get<CanvasGroup>()->SetAlpha(std::max(kFaintestDot, 1 - distance));

  const float contentPos = content_->rect().position().x;
  // Before a first centring there is nothing to measure against. A card centred just now has set
  // centerContentPos_ to this very place, so it also ends here and keeps its plain colour.
  if (!centerCountryItem_ || contentPos == centerContentPos_) return;
  // What shows past the end that the player is heading for has the colour of the card there.
  const bool towardsRight = contentPos < centerContentPos_;
  background_->SetColor((towardsRight ? QAST_ : moxige_)->backgroundColor());
  PublishColor(background_->color());
  // The scroller reports on cards one by one, and the blend is left to the centred card's turn.
  if (card == centerCountryItem_) BlendTowardsNeighbours(towardsRight, distance);
}

void MainNode::OnCardCentred(CountryItem& card) {
  // This pair is the base for the direction and the blend until another card is centred.
  centerContentPos_ = content_->rect().position().x;
  centerCountryItem_ = card;
  card.SetBackgroundColor(card.selfColor);
  PublishColor(card.selfColor);
  // Centrings 1 to 3 pass quietly, and the fourth is the first to play the animation.
  if (++setCenterCount_ > kQuietCentrings) card.PlayIconAnim();
}

void MainNode::BlendTowardsNeighbours(bool towardsRight, float distance) const {
  CountryItem& centre = *centerCountryItem_;
  for (const Ref<CountryItem>& neighbour : {centre.leftItem, centre.rightItem}) {
    // The cards at either end have a neighbour on one side only.
    if (!neighbour) continue;
    // At a distance of 0.25 the blend is a quarter of the way from the centre's colour to the
    // neighbour's.
    const Color blend = Lerp(centre.selfColor, neighbour->selfColor, distance);
    neighbour->SetBackgroundColor(blend);
    // Both neighbours take their blend, but the centre takes only that of the side the player is
    // heading for. Otherwise the neighbour handled last would decide its colour.
    if (towardsRight == (neighbour == centre.rightItem)) centre.SetBackgroundColor(blend);
  }
}

void MainNode::PublishColor(Color color) {
  GlobalData::Instance().curCountryColor = color;
  // The start page need not exist at this point; the colour in GlobalData is set either way.
  if (const Ref<StartPage> page = StartPage::Instance()) page->background->SetColor(color);
}
