/*
 * Builds a row for each record under the heading of its type, and keeps the rows in step with the
 * server's list. `Open` asks for the list; one handler writes the reply into the shared records of
 * `GlobalData`, and the next redraws the rows from them, so it relies on the writing being done
 * first. The rows are made once, in `Init`, and are found again by record id.
 */
#include "features/achievements/achievement_node.h"

#include "account/global_data.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(AchievementNode);

void AchievementNode::Init() {
  Node::Init();
  for (const auto& [id, task] : GlobalData::Instance().achievementDatas) {
    const Ref<SceneObject> content = ContentOf(task->type);
    if (!content) break;  // A row of an unknown type ends the list.
    const Ref<AchievementItem> item = Spawn(item_, content);
    // `Init` reads the record at once, so it has to be in place before.
    item->data = task;
    item->Init();
    items_[id] = item;
  }
}

Ref<SceneObject> AchievementNode::ContentOf(AchievementType type) const {
  switch (type) {
    case AchievementType::Daily:
      return dailyContent_;
    case AchievementType::MoXiGe:
      return moxigeContent_;
    case AchievementType::AiJi:
      return aijiContent_;
    case AchievementType::YinDu:
      return yinduContent_;
    case AchievementType::XiLa:
      return xilaContent_;
  }
  return nullptr;
}

void AchievementNode::Open() {
  Node::Open();
  RequestAchievementListC2S();
}

// Until it comes, the rows show what was heard at the last visit, however long ago.
void AchievementNode::RequestAchievementListC2S() {
  Request(protocol::REQUEST_ACHIEVEMENTS_LIST_C2S)
      .WithSpinner()
      .OnReply(&AchievementNode::RequestAchievementsListS2C)
      .OnReply(Bind(this, &AchievementNode::RefreshItems))
      .Send();
}

void AchievementNode::RequestAchievementsListS2C(const protocol::Msg_S2C& msg) {
  const auto& entries = msg.requestachievementslist().achievementdata();
  LogUtils::Log(fmt::format("服务器返回成就列表：{}", entries.size()));
  for (const protocol::AchievementData& entry : entries) {
    const AchievementDataPtr task = GlobalData::Instance().achievementDatas.FindOrLog(
        std::to_string(entry.achievementids()), "achievement");
    // An id without a record is passed over, and the rest of the list still counts.
    if (!task) continue;
    task->curPogress = entry.currentwinnumber();
    // Worked out from the count, as only the count and the claim are read from the entry: with a
    // goal of 5, a count of 5 is complete and 4 is not.
    task->isComplete = task->curPogress >= task->pogressMax;
    task->isGetRewarded = entry.state();
  }
}

void AchievementNode::RefreshItems() {
  for (const auto& [id, item] : items_) {
    // Every login makes new records.
    if (const AchievementDataPtr task = GlobalData::Instance().achievementDatas.Find(id)) item->data = task;
    item->RefreshView(false);
  }
  // The popup draws from its own `data`, so redrawing the rows does not reach it.
  if (rewardedTip_->object().activeSelf()) rewardedTip_->RefreshView();
}

void AchievementNode::ShowClaim(const AchievementDataPtr& task) {
  // A popup open on this record closes first and has the row stamped itself; stamping here as well
  // would play it twice.
  if (!rewardedTip_->CloseOnClaim(task)) items_.at(task->id)->RefreshView(true);
}
