#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "text/play.h"
#include "util/log_utils.h"

namespace {

constexpr const char* kBulbGood = "8001";
constexpr const char* kRocketGood = "8002";
constexpr int kBulbOfferPrice = 100;
constexpr int kRocketOfferPrice = 20;

/// When the answer to a purchase or a use is lost, the server may have acted all the same: its word on gold
/// and tools is asked for, so that the counts come right before the next login.
void ReadHoldingsBackIfLost(int code) {
  const bool isLost = code == Request::kNoAnswer || code == protocol::kTransportFailure;
  if (isLost && !UserInfoModel::Instance().CurrentToken().empty()) {
    MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  }
}

/// The player's count follows the server's, whatever has become of the screen.
Request UseRequest(protocol::GoodType tool, void (UserInfoModel::*refreshCount)(int)) {
  protocol::RequestUseAutoTag_C2S body;
  body.set_goodtype(tool);
  Request request(body);
  request.OnReply(Unowned([refreshCount](const protocol::Msg_S2C& reply) {
    (UserInfoModel::Instance().*refreshCount)(reply.requestuseautotag().number());
  }));
  request.OnFailure(Unowned(&ReadHoldingsBackIfLost));
  return request;
}

void RequestBuySkuS2C(const ShopData& good) {
  UserInfoModel& user = UserInfoModel::Instance();
  user.AddGoldNum(-good.price, true);
  good.saleType == SaleType::ROCKET ? user.AddRocketNum(1) : user.AddAutoTagNum(1);
  tips::Notice(text::kPurchaseDone);
}

}  // namespace

void GameNode::ShowAutoTag() {
  if (levelType == LevelType::TEACH) return;
  autoTag->object().SetActive(true);
  RefreshAutoTag(UserInfoModel::Instance().AutoTagNum());
}

void GameNode::ShowRocket() {
  if (levelType == LevelType::TEACH) return;
  rocket->object().SetActive(true);
  RefreshRocket(UserInfoModel::Instance().RocketNum());
}

void GameNode::ClickAutoTag() {
  if (!IsBoardInPlay() || usingTool_) return;
  const Action cancel = Bind(this, &GameNode::UseAutoTagCancle);
  if (UserInfoModel::Instance().AutoTagNum() <= 0) {
    return tips::Ask({.text = Translate(text::kBulbOffer, kBulbOfferPrice),
                      .onConfirm = Bind(this, &GameNode::OnBuyProp, SaleType::AUTOTAG),
                      .onCancel = cancel});
  }
  if (CheckerManager::Instance().isUseAutoTag) return tips::Notice(text::kBulbAlreadyUsed);
  OnUseAutoTag();
  tips::Ask({.text = text::kUseBulbQuestion,
             .onConfirm = Bind(this, &GameNode::RequestUsAutoTag),
             .onCancel = cancel});
}

void GameNode::RequestUsAutoTag() {
  UseRequest(protocol::AUTO_TAG, &UserInfoModel::RefreshAutoTagNum)
      .OneAtATime(usingTool_)
      .OnReply(Bind(this, &GameNode::RequestUseAutoTagS2C))
      .Send();
}

void GameNode::UseAutoTagByItself() {
  if (levelType == LevelType::TEACH || !GlobalData::Instance().IsAutoTag()) return;
  if (UserInfoModel::Instance().AutoTagNum() <= 0 || CheckerManager::Instance().isUseAutoTag) return;
  GameNode::RequestUsAutoTag();  // Not the screens' own, which would continue a game that never paused.
}

void GameNode::RequestUseAutoTagS2C() {
  if (stage_ == Stage::Over) return;
  CheckerManager::Instance().isUseAutoTag = true;
  CheckerManager::Instance().RefreshAutoTag(tipItems);
}

void GameNode::ClickRocket() {
  if (!IsBoardInPlay() || usingTool_) return;
  if (isPlayRocket) return tips::Notice(text::kRocketInFlight);
  const Action cancel = Bind(this, &GameNode::UseRocketCancle);
  if (UserInfoModel::Instance().RocketNum() <= 0) {
    return tips::Ask({.text = Translate(text::kRocketOffer, kRocketOfferPrice),
                      .onConfirm = Bind(this, &GameNode::OnBuyProp, SaleType::ROCKET),
                      .onCancel = cancel});
  }
  emitterRocket = CheckerManager::Instance().GetRocket(tipItems);
  if (!emitterRocket) return tips::Notice(text::kRocketHasNoTarget);
  OnUseAutoTag();
  tips::Ask({.text = text::kUseRocketQuestion,
             .onConfirm = Bind(this, &GameNode::RequestUseRocket),
             .onCancel = cancel});
}

void GameNode::RequestUseRocket() {
  UseRequest(protocol::AUTO_ROCKET, &UserInfoModel::RefreshRocketNum)
      .OneAtATime(usingTool_)
      .OnReply(Unowned([player = UserInfoModel::Instance().UserId()] {
        ++CheckerManager::Instance().owedRockets[player];
      }))
      .OnReply(Bind(this, &GameNode::RequestUseRocketS2C))
      .Send();
}

void GameNode::RequestUseRocketS2C() { FlyOwedRocket(); }

void GameNode::FlyOwedRocket() {
  int& owed = CheckerManager::Instance().OwedRockets();
  if (owed <= 0 || !IsBoardInPlay() || isPlayRocket || levelType == LevelType::TEACH) return;
  // The line chosen when it was asked for may be on a board that has gone since.
  if (!emitterRocket) emitterRocket = CheckerManager::Instance().GetRocket(tipItems);
  if (!emitterRocket) return;
  --owed;
  isPlayRocket = true;
  LaunchRocket(emitterRocket, Bind(this, [this] {
                 isPlayRocket = false;
                 FlyOwedRocket();
               }));
}

void GameNode::LaunchRocket(const Ref<Gameing::TipItem>& target, Action landed) {
  const Action filled = Bind(this, [this, landed = std::move(landed)] {
    // If play was paused in this very frame, continuing checks the board.
    if (!isPause) CheckComplete();
    landed();
  });
  target->PlayRocketAnim(Bind(this, [this, target, filled] {
    LogUtils::Log("小火箭飞完回调");
    CheckerManager::Instance().RocketFill(target, gridItems, filled);
  }));
}

void GameNode::OnBuyProp(SaleType saleType) {
  if (buyingTool_) return;
  curBuyData = GlobalData::Instance().shopDatas.FindOrLog(
      saleType == SaleType::ROCKET ? kRocketGood : kBulbGood, "good");
  if (!curBuyData) return tips::Notice(text::kToolNotOnSale);
  if (UserInfoModel::Instance().GoldNum() >= curBuyData->price) return Buy(std::stoi(curBuyData->id));

  if (stage_ != Stage::Over) OnUseAutoTag();
  const Ref<Node> store = NodeManager::OpenFloatNode("GoldStoreNode");
  if (!store) return UseAutoTagCancle();
  store->closeAction = Bind(this, &GameNode::UseAutoTagCancle);
}

void GameNode::Buy(int skuId) {
  protocol::RequestBuySKU_C2S body;
  body.set_skuid(skuId);
  body.set_payment(protocol::PAY_5);
  Request(body)
      .OneAtATime(buyingTool_)
      .OnReply(Unowned([good = curBuyData] { RequestBuySkuS2C(*good); }))
      .OnFailure(Unowned(&ReadHoldingsBackIfLost))
      .Send();
}
