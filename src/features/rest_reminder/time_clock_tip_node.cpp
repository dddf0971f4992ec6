/*
 * Lets the player pick a rest reminder time from a wheel and stores it in the global data. Opening
 * centres the current choice, the wheel reports the distance of a child so that it can be
 * restyled, and confirming saves the child nearest the middle, runs the shared reset action and
 * closes.
 */
#include "features/rest_reminder/time_clock_tip_node.h"

#include "account/global_data.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(TimeClockTipNode);

namespace {

constexpr float kFaintest = 0.3f;
constexpr float kSmallest = 0.7f, kLargest = 1.5f;

}  // namespace

void TimeClockTipNode::Init() {
  Node::Init();
  rectCenter_->onItemChanged += Bind(this, &TimeClockTipNode::SelectTime);
  OnClick(btnSetting_, Bind(this, &TimeClockTipNode::SetTime));
  OnClick(btnCancle_, Bind(this, &TimeClockTipNode::Close, true));
  OnClick(mask_, Bind(this, &TimeClockTipNode::Close, true));
  for (const Ref<SceneObject>& choice : content_->children())
    OnClick(choice, Bind(this, [this, choice] { rectCenter_->SetCenter(choice); }));
}

void TimeClockTipNode::Open() {
  Node::Open();
  const GlobalData& data = GlobalData::Instance();
  LogUtils::Log(fmt::format("当前闹钟： type={} time={}", data.CurClockType(), data.CurClockTime));
  rectCenter_->SetCenter(std::to_string(data.CurClockType()));
}

void TimeClockTipNode::SelectTime(const Ref<SceneObject>& child, float distance) {
  // At distance 0 a choice is opaque at scale 1.5, at 0.5 it has alpha 0.5 and scale 1, and from
  // 0.8 on it stays at 0.3 and 0.7.
  child->GetOrAdd<CanvasGroup>()->SetAlpha(std::max(kFaintest, 1 - distance));
  child->rect().SetLocalScale(Vec3(std::max(kSmallest, kLargest - distance)));
  LogUtils::Log(fmt::format("<color=yellow>scale={}</color>", distance));
}

void TimeClockTipNode::SetTime() {
  // The one that the player sees in the middle, even if the wheel has yet to come to rest.
  const Ref<SceneObject> centred = paging::Nearest(*content_, /*axis=*/1, /*offset=*/0);
  GlobalData& data = GlobalData::Instance();
  // Ids count from 1 and the list from 0, so the child named "2" reads entry 1.
  const TimeClockItem& choice = *data.timeClocks.at(std::stoi(centred->name()) - 1);
  data.CurClockTime = choice.second;
  data.SetCurClockType(choice.id);
  LogUtils::Log(
      fmt::format("<color=yellow>当前闹钟设置： id={} second={}</color>", choice.id, choice.second));
  // Runs after both values are stored, since the settings screen reads the type back to repaint
  // its row.
  resetAction()();
  Close(true);
}

void TimeClockTipNode::Close(bool isActiveClose) {
  // Without this, a second call during the close would run the reset action again.
  if (!alive() || isClosing()) return;
  rectCenter_->onItemChanged.Remove(this);
  Node::Close(isActiveClose);
  resetAction()();
}
