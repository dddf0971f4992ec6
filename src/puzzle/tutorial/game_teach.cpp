/*
 * Leads the player through a tutorial one step at a time. `Open` prepares the steps and hides
 * them, the end of the enter animation starts the first, and `NextTip` advances `index` until none
 * is left and `Complete` opens the closing panel. Whether the lesson is a review is read once in
 * `Init`, and decides the title, the way out and the clean-up.
 */
#include "puzzle/tutorial/game_teach.h"

#include "account/global_data.h"
#include "framework/translate.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/play/play_screens.h"
#include "text/play.h"
#include "ui/widgets/event_receivable.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"

void GameTeach::Init() {
  GameNode::Init();
  isReview_ = PlayHooks::Current().isReviewingLesson();
}

void GameTeach::Open() {
  GameNode::Open();
  title->SetText(isReview_ ? Translate(text::kHowToPlay) : data->levelName);
  RuntimeTool::ReportEnterGame("GameNode", *data);
  tipItems.clear();
  // The order of the children is the order of the steps.
  for (const Ref<SceneObject>& child : tips->children()) {
    const Ref<BaseTeachTip> step = tipItems.emplace_back(child->Get<BaseTeachTip>());
    step->gameTeach = this;
    step->TipInit();
    child->SetActive(false);
  }
  teachComplete->object().SetActive(false);
  EventReceivable::OnClick(btnNext) = Bind(this, &GameTeach::NextTip);
  for (const Ref<SceneObject>& exit : {btnLeave, btnBack}) {
    if (exit) EventReceivable::OnClick(exit) = Bind(this, &GameTeach::Leave);
  }
  guideText->SetText("");
  btnNext->SetActive(false);
  index = 0;
}

void GameTeach::Begin(std::span<const char* const> guideTextIds) {
  guideTexts.clear();
  for (const char* id : guideTextIds) guideTexts.push_back(Translate(id));
  // The class name keeps this call from being dispatched to an override, so an override may call
  // `Begin` without being entered again.
  GameTeach::EnterAnimationEndAction();
}

void GameTeach::EnterAnimationEndAction() {
  GameNode::EnterAnimationEndAction();
  if (!isReview_) {
    HideLevelPages();
    ClosePlayScreens(this);
  }
  TipStart();
}

void GameTeach::TipStart() {
  const Ref<BaseTeachTip> step = tipItems.at(index);
  step->object().SetActive(true);
  if (GlobalData::Instance().IsAudio()) audio->Play();
  guideAnim->PlayAll();
  // A list of texts, if given, needs one for each step, since `at` throws beyond its end.
  if (!guideTexts.empty()) guideText->SetText(Translate(guideTexts.at(index)));
  ShowProgress();
  step->TipStart();
}

void GameTeach::ShowProgress() {
  // Counts finished steps: of 4, the second starts at 0.25. `Complete` calls this with `index` at
  // 4, which fills the bar.
  progress->SetValue(static_cast<float>(index) / static_cast<float>(tipItems.size()));
}

void GameTeach::NextTip() {
  // After the last step `index` equals the number of steps, so a late call neither reads past the
  // end nor completes the lesson twice.
  if (index >= std::ssize(tipItems)) return;
  btnNext->SetActive(false);
  tipItems[index]->object().SetActive(false);
  ++index < std::ssize(tipItems) ? TipStart() : Complete();
}

void GameTeach::Success() {
  GameNode::Success();
  // Needs a step in progress; once all are done, `at` throws.
  tipItems.at(index)->CheckComplete();
}

void GameTeach::Complete() {
  ShowProgress();
  teachComplete->Init();
  LogUtils::Log("<color=yellow>教学关完成</color>");
}

// With the closing panel up, the back button takes the panel's own way out, including its
// animation and its guard against repeats.
void GameTeach::OnDeviceBack() { teachComplete->object().activeSelf() ? teachComplete->Leave() : Leave(); }

void GameTeach::Leave() { isReview_ ? Close() : OpenLevelScreen(); }

void GameTeach::OnDestroy() {
  // Tied to the screen's destruction rather than to `Leave`, so a review also ends when the screen
  // goes by another path.
  if (isReview_) PlayHooks::Current().leaveLesson();
  GameNode::OnDestroy();
}
