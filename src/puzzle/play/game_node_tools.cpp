#include "account/auto_bulb.h"
#include "account/global_data.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "text/play.h"
#include "text/shop.h"
#include "util/log_utils.h"

namespace {

constexpr const char* kBulbGood = "8001";
constexpr const char* kRocketGood = "8002";
constexpr int kBulbOfferPrice = 100;
constexpr int kRocketOfferPrice = 20;

/// The player's count follows the server's, whatever has become of the screen, and `used` does the tool's
/// work. When the answer is lost, the server may have acted all the same: its word on gold and tools is asked
/// for, so that the counts come right before the next login, and a tool that it has spent still does its
/// work.
Request UseRequest(protocol::GoodType tool, int (UserInfoModel::*count)() const,
                   void (UserInfoModel::*refreshCount)(int), Action used) {
  protocol::RequestUseAutoTag_C2S body;
  body.set_goodtype(tool);
  Request request(body);
  request.OnReply(Unowned([refreshCount](const protocol::Msg_S2C& reply) {
    (UserInfoModel::Instance().*refreshCount)(reply.requestuseautotag().number());
  }));
  request.OnReply(Unowned([used] { used(); }));
  request.OnFailure(Unowned([count, before = (UserInfoModel::Instance().*count)(), used](int code) {
    if (!transaction::IsInDoubt(code)) return;
    transaction::ReadHoldingsBack(Unowned([count, before, used] {
      if ((UserInfoModel::Instance().*count)() < before) used();
    }));
  }));
  return request;
}

void RequestBuySkuS2C(const ShopData& good, const protocol::Msg_S2C& reply) {
  UserInfoModel::Instance().AddGoldNum(-good.price, true);
  UserInfoModel::Instance().HearToolCounts(reply.requestbuysku());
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
  if (!IsBoardInPlay()) return;
  // The board goes on beside a tool's use, whose answer may be late.
  if (usingTool_) return tips::Notice(text::kStillWaitingForServer);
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
  UseRequest(protocol::AUTO_TAG, &UserInfoModel::AutoTagNum, &UserInfoModel::RefreshAutoTagNum,
             Bind(this, &GameNode::RequestUseAutoTagS2C))
      .OneAtATime(usingTool_)
      .Send();
}

void GameNode::UseAutoTagByItself() {
  if (levelType == LevelType::TEACH || !auto_bulb::IsOn()) return;
  if (UserInfoModel::Instance().AutoTagNum() <= 0 || CheckerManager::Instance().isUseAutoTag) return;
  GameNode::RequestUsAutoTag();  // Not the screens' own, which would continue a game that never paused.
}

void GameNode::RequestUseAutoTagS2C() {
  if (stage_ == Stage::Over) return;
  CheckerManager::Instance().isUseAutoTag = true;
  CheckerManager::Instance().RefreshAutoTag(tipItems);
}

void GameNode::ClickRocket() {
  if (!IsBoardInPlay()) return;
  if (usingTool_) return tips::Notice(text::kStillWaitingForServer);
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
  UseRequest(protocol::AUTO_ROCKET, &UserInfoModel::RocketNum, &UserInfoModel::RefreshRocketNum,
             Unowned([player = UserInfoModel::Instance().UserId()] {
               CheckerManager::AddOwedRockets(player, 1);
               // The player may have left the level and come back to it, or gone on to another, meanwhile.
               if (const Ref<GameNode> screen = CheckerManager::Instance().gameNode) screen->FlyOwedRocket();
             }))
      .OneAtATime(usingTool_)
      .Send();
}

void GameNode::FlyOwedRocket() {
  if (CheckerManager::OwedRockets() <= 0 || !IsBoardInPlay() || isPlayRocket || levelType == LevelType::TEACH)
    return;
  // The line chosen when it was asked for may be on a board that has gone since.
  if (!emitterRocket) emitterRocket = CheckerManager::Instance().GetRocket(tipItems);
  if (!emitterRocket) return;
  CheckerManager::AddOwedRockets(UserInfoModel::Instance().UserId(), -1);
  isPlayRocket = true;
  LaunchRocket(emitterRocket, Bind(this, [this] {
                 isPlayRocket = false;
                 emitterRocket = nullptr;  // Its line is full: the next rocket chooses its own.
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
  if (transaction::IsBusy()) return;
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
  transaction::Send(Request(body).OnReply(
      Unowned([good = curBuyData](const protocol::Msg_S2C& reply) { RequestBuySkuS2C(*good, reply); })));
}
