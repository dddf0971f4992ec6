/*
 * Draws one day of the sign-in week and sends the request that signs it. SignNode sets `signNode`
 * and `data` before it calls Init, which wires the buttons and draws the day. Both sign buttons
 * end in RequestSign, and a static method handles the reply on a copy of the day, updates the
 * shared records and passes the copy to SignNode::SignSuccess.
 */
#include "features/sign_in/sign_item.h"

#include "account/global_data.h"
#include "account/transaction.h"
#include "features/shop/goods.h"
#include "features/sign_in/sign_node.h"
#include "features/sign_in/sign_week.h"
#include "framework/node_manager.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(SignItem);

void SignItem::Init() {
  OnClick(btn_sign_, Bind(this, &SignItem::Sign, "执行签到:"));
  OnClick(btn_retroactive_, Bind(this, &SignItem::Sign, "执行补签:"));
  // A day without a date has no reward from the server yet, so the tap does nothing.
  OnClick(btn_checkRewarded_, Bind(this, [this] {
            if (!data->dataTime.empty()) signNode->OpenRewardedTip(data);
          }));
  dayWeekText_->SetText(data->day);
  RefreshView();
}

void SignItem::RefreshView() {
  // Until the server has named the day's reward, it is a wrapped present.
  const bool isKnown = !data->dataTime.empty() && !sign_week::KindOf(*data).empty();
  const SignRewardedType kind = isKnown ? data->rewardedType : SignRewardedType::SOUVENIR;
  // The sprite's name is the record's prefix with the number of the kind after it, so renumbering
  // the enum would change the pictures.
  rewardedTypeIcon_->SetSprite(
      signNode->GetSpriteByDefaultAB(data->rewardedTypeIcon + std::to_string(fmt::underlying(kind))));
  rewardedText_->SetText(isKnown ? sign_week::RewardOf(*data) : "");
  rewardedTypeIcon_->SetColor(data->state == SignState::PAST ? kSilhouette : Color::White());

  overSign_->SetActive(data->state == SignState::OVER);
  pastDue_->SetActive(data->state == SignState::PAST);
  canSign_->SetActive(data->state == SignState::CAN);
  notStartSign_->SetActive(data->state == SignState::NOTSTART);
  retroactive_->SetActive(data->state == SignState::RETROACTIVE);
}

void SignItem::Sign(const char* what) {
  LogUtils::Log(what + object().name());
  RequestSign();
}

void SignItem::RequestSign() {
  protocol::RequestSign_C2S body;
  body.set_datetime(data->dataTime);
  // The day is copied into the handler here. Neither callback holds this item: the second looks
  // the screen up when it runs.
  transaction::Send(Request(body).OnReply(Unowned(std::bind_front(&RequestSignS2C, *data))), [] {
    if (const Ref<SignNode> screen = NodeManager::GetNode<SignNode>()) screen->RequestSignRecodeC2S();
  });
}

void SignItem::RequestSignS2C(SignData signedDay, const protocol::Msg_S2C& msg) {
  const protocol::RequestSign_S2C& reply = msg.requestsign();
  LogUtils::Log(fmt::format("累计签到天数：{} 奖励类型：{} 奖励Id：{} 奖励数量：{}", reply.sumdays(),
                            protocol::NameOf(reply.goodtype()), reply.goodid(), reply.goodcount()));
  // Gold takes the amount from the reply; bulbs and rockets keep the count in the copy.
  if (signedDay.rewardedType == SignRewardedType::GOLD) signedDay.rewarded = reply.goodcount();
  signedDay.state = SignState::OVER;
  // Matched by date, not by position. If the records have moved on to another week, none matches
  // and they stay as they are, while the reward is still granted from the copy.
  for (const SignDataPtr& day : GlobalData::Instance().signDatas) {
    if (day->dataTime == signedDay.dataTime) *day = signedDay;
  }
  SignNode::SignSuccess(std::make_shared<SignData>(std::move(signedDay)));
}
