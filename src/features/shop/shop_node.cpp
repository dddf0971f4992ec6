/*
 * Fills the shop's shelves from the shop table and keeps the items in step with the records behind
 * them. Create matches each record to a model and a shelf and puts the spawned items in one list,
 * which RefreshShelves walks to redraw them. Opening the shop draws what the records already say
 * and asks the server for more; the reply is written into the same records and drawn again. The
 * static methods work on those shared records and look the shop up through NodeManager only to
 * redraw it. One item is remembered as the last audition, so that starting another can stop it.
 */
#include "features/shop/shop_node.h"

#include <boost/describe/enum_to_string.hpp>

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/shop/goods.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "text/shop.h"
#include "world/gold_label.h"

REGISTER_COMPONENT(ShopNode);

namespace {

// An index into `tabs_`, so the order of the toggles in the template matters.
constexpr size_t kMusicTab = 2;
// Bounds the wait in ShowPicturesOf, so that content which never outgrows its view ends the
// routine instead of keeping it polling.
constexpr int kFramesToLayOut = 10;
/// The default avatar and music, which everyone has, and the single bulb and rocket of the play screen.
constexpr std::array<std::string_view, 4> kNotOnShelves{"-1", "-2", "8001", "8002"};

}  // namespace

void ShopNode::Init() {
  Node::Init();
  UserInfoModel& user = UserInfoModel::Instance();
  user.usergoldChange += Bind(this, &ShopNode::RefreshGold);
  user.userAutoTagChange += Bind(this, &ShopNode::RefreshTools);
  user.userRocketChange += Bind(this, &ShopNode::RefreshTools);
  // Each toggle shows and hides the page at its own index. `pages_` must be at least as long as
  // `tabs_`, or `at` throws.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    tabs_[i]->onValueChanged += Bind(pages_.at(i), &SceneObject::SetActive);
  }
  // A second handler on the same toggle. StopAuditions takes no value, so it runs whether the tab
  // is turned on or off, and leaves an item that is not playing alone.
  tabs_.at(kMusicTab)->onValueChanged += Bind(this, &ShopNode::StopAuditions);
  Create();
}

void ShopNode::Create() {
  for (const auto& [id, good] : GlobalData::Instance().shopDatas) {
    const auto [model, content] = ShelfOf(*good);
    // ShelfOf gives a null content for a sale type without a shelf and for a picture whose country
    // has none; such goods get no item.
    if (!content || std::ranges::count(kNotOnShelves, id)) continue;
    const Ref<SaleItem> item = Spawn(model, content);
    item->shopNode = this;
    item->data = good;
    item->Init();
    itemsList_.push_back(item);
  }
}

ShopNode::Shelf ShopNode::ShelfOf(const ShopData& good) const {
  switch (good.saleType) {
    case SaleType::ICON:
      return {itemIcon_, contentIcon_};
    case SaleType::BGM:
      return {itemBgm_, contentBgm_};
    case SaleType::PIC:
      // Pictures are split further, by country. The model is set even when PicturesOf gives null,
      // so a caller has to test the content, not the model.
      return {itemPic_, PicturesOf(good.countryId)};
    case SaleType::AUTOTAG:
      return {itemAutotag_, contentProp_AutoTag_};
    case SaleType::ROCKET:
      return {itemRocket_, contentProp_Rocket_};
    default:
      return {};
  }
}

// Null for a country without a shelf: Create then skips the good, and ShowPicturesOf ends at once.
Ref<SceneObject> ShopNode::PicturesOf(CountryEnum country) const {
  switch (country) {
    case CountryEnum::MOXIGE:
      return contentPic_MOXIGE_;
    case CountryEnum::AIJI:
      return contentPic_AIJI_;
    case CountryEnum::YINDU:
      return contentPic_YINDU_;
    case CountryEnum::XILA:
      return contentPic_XILA_;
    default:
      return nullptr;
  }
}

void ShopNode::Open() {
  Node::Open();
  tabs_.at(GlobalData::Instance().ShopIndex)->SetIsOn(true);
  // Reading the country and clearing it in one step makes the jump happen once; the next opening
  // finds the empty value and starts no routine.
  if (const CountryEnum country = std::exchange(GlobalData::Instance().ShopCountry, {});
      country != CountryEnum{})
    StartRoutine(ShowPicturesOf(country));
  // The reply comes later, so the lines below draw from the records at hand, and RequestSkuListS2C
  // draws again.
  RequestSkuListC2S();
  RefreshShelves();
  RefreshGold(UserInfoModel::Instance().GoldNum());
  RefreshTools();
}

Routine ShopNode::ShowPicturesOf(CountryEnum country) {
  const Ref<SceneObject> shelf = PicturesOf(country);
  const Ref<ScrollView> scroller = shelf ? shelf->GetInParents<ScrollView>() : nullptr;
  if (!scroller) co_return;
  // How far the content can scroll: its height less that of the view. Zero or less means that
  // there is nothing to scroll, or that the layout is not done yet.
  const auto room = [scroller] {
    return scroller->content->rect().height() - scroller->view().rect().worldBounds().height();
  };
  // The shelves are filled and laid out in the frames after the shop opens.
  for (int frame = 0; frame < kFramesToLayOut && room() <= 0; ++frame) co_yield Wait::NextFrame();
  // This also keeps the division below away from zero.
  if (room() <= 0) co_return;
  // From the country's heading, just above its shelf, down.
  Ref<SceneObject> top = shelf;
  const SceneObject& shelves = *shelf->parent();
  // The heading is the sibling just before the shelf, hence the start at 1: for a shelf that is
  // child 3, `top` becomes child 2. A shelf that is child 0 has nothing before it and stays its
  // own top.
  for (int i = 1; i < shelves.childCount(); ++i) {
    if (shelves.child(i) == shelf) top = shelves.child(i - 1);
  }
  // The distance from the top of the content down to the top of the heading. The scroll position
  // is 1 at the top and 0 at the bottom, so with a room of 800 and a heading 200 down it becomes 1
  // - 0.25 = 0.75. The clamp holds a heading in the last screenful at the bottom.
  const float from = scroller->content->rect().worldBounds().max.y - top->rect().worldBounds().max.y;
  scroller->SetNormalizedPosition(1, 1 - std::clamp(from / room(), 0.0f, 1.0f));
}

void ShopNode::Close(bool isActiveClose) {
  Node::Close(isActiveClose);
  UserInfoModel::Instance().usergoldChange.Remove(this);
}

void ShopNode::CommonFailedResult(const protocol::CommonResult_S2C& commonResult) {
  Node::CommonFailedResult(commonResult);
  // `protoid` names the request that failed. Failures of other requests get no notice here.
  if (commonResult.protoid() == protocol::REQUEST_BUY_SKU_C2S) tips::Notice(text::kPurchaseFailed);
  if (commonResult.protoid() == protocol::REQUEST_SKU_LIST_C2S) tips::Notice(text::kGoodsNotLoaded);
}

void ShopNode::RefreshGold(int64_t num) { ShowGold(num, *goldNumText_, goldBgRect_->rect()); }

void ShopNode::RefreshTools() {
  autoTagNumText_->SetText(Translate(text::kToolsHeld, UserInfoModel::Instance().AutoTagNum()));
  rocketNumText_->SetText(Translate(text::kToolsHeld, UserInfoModel::Instance().RocketNum()));
}

void ShopNode::RefreshShelves() {
  // Comes before the early return, so that the records are marked even when there is no shop to
  // redraw.
  goods::MarkInUse();
  const Ref<ShopNode> shop = NodeManager::GetNode<ShopNode>();
  if (!shop) return;
  for (const Ref<SaleItem>& item : shop->itemsList_) {
    // Every login makes new records.
    if (const ShopDataPtr row = GlobalData::Instance().shopDatas.Find(item->data->id)) item->data = row;
    item->RefreshSaleState();
  }
}

void ShopNode::RequestSkuListC2S() {
  // The handler is static and works on shared records, so it needs no live ShopNode.
  Request(protocol::REQUEST_SKU_LIST_C2S).OnReply(&ShopNode::RequestSkuListS2C).Send();
}

void ShopNode::RequestSkuListS2C(const protocol::Msg_S2C& msg) {
  for (const protocol::ShopInfo& info : msg.requestskulist().shopinfo()) {
    // The message carries ids as numbers while the table is keyed by strings. An id that the table
    // lacks is logged and skipped.
    const ShopDataPtr good =
        GlobalData::Instance().shopDatas.FindOrLog(std::to_string(info.skuids()), "good");
    if (!good) continue;
    engine::LogInfo(fmt::format("商店页->服务器返回商品列表id={}拥有状态：{}  解锁进度={}/{}", good->id,
                                BoolText(info.isfave()), info.surplusnum(), good->unlockNum));
    // `isfave` is read as ownership. A pack stays unsold even when it is set, and so is not
    // received on the next line either.
    good->isSaled = info.isfave() && !goods::IsPack(*good);
    if (good->isSaled) goods::Receive(*good);
    good->unlockProgress = info.surplusnum();
  }
  RefreshShelves();
}

// Finds the good that gives way to `data`. An empty id, or the id of `data` itself, ends the call
// with nothing changed.
void ShopNode::ChangeItem(const ShopData& data) {
  const std::string lastId = goods::InUseInPlaceOf(data);
  if (lastId.empty() || lastId == data.id) return;
  engine::LogInfo(fmt::format("玩家切换商店物品->{}->从商品：{}切换到商品：{}",
                              boost::describe::enum_to_string(data.saleType, ""), lastId, data.id));
  // At most one of these applies, since a good has one sale type.
  if (data.saleType == SaleType::ICON) ChangeIcon(data, lastId);
  if (data.saleType == SaleType::BGM) ChangeBgm(data, lastId);
  if (data.saleType == SaleType::PIC) ChangePic(data, lastId);
  RefreshShelves();
}

void ShopNode::ChangeIcon(const ShopData& data, const std::string& lastId) {
  GlobalData::Instance().ResetCurUseIcon(data.id, lastId);
}

void ShopNode::ChangeBgm(const ShopData& data, const std::string& lastId) {
  GlobalData::Instance().ResetCurUseBgm(data.id, lastId);
}

// A picture is swapped within its country, which goes along with the ids. The old id comes before
// the new one here, the reverse of ChangeIcon and ChangeBgm.
void ShopNode::ChangePic(const ShopData& data, const std::string& lastId) {
  GlobalData::Instance().ResetCurUsePic(data.countryId, lastId, data.id, /*isUpload=*/true);
}

void ShopNode::CheckLastAudition(const Ref<SaleItem>& item) {
  if (!item) return;
  // Audition is called on an item that is playing, where it serves as the stop. The same item is
  // exempt, so that it is not stopped by its own call.
  if (lastAudition_ && lastAudition_ != item && lastAudition_->isPlay) lastAudition_->Audition();
  lastAudition_ = item;
}

void ShopNode::BgmChangeEvent() {
  if (lastAudition_) lastAudition_->RefreshAudiotionState();
}

// `lastAudition_` stays set after the stop, so BgmChangeEvent can still refresh that item.
void ShopNode::StopAuditions() {
  if (lastAudition_ && lastAudition_->isPlay) lastAudition_->Audition();
}
