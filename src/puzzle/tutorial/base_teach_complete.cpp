/*
 * Runs the panel at the end of a tutorial. `Init` shows it, hooks up its buttons and, except in a
 * review, sends a fixed result for settlement. Leaving and going on both pass through `Exit`,
 * which plays the closing animation and then runs the action it was given.
 */
#include "puzzle/tutorial/base_teach_complete.h"

#include "puzzle/play/play_hooks.h"
#include "puzzle/tutorial/game_teach.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"

namespace {

constexpr Settlement::Result kPassed{.playTime = 1, .star = 3};

}  // namespace

Ref<GameTeach> BaseTeachComplete::screen() const { return object().GetInParents<GameTeach>(); }

void BaseTeachComplete::Init() {
  const bool isReview = screen()->isReview();
  object().SetActive(true);
  OnClick(btnLeave, Bind(this, &BaseTeachComplete::Leave));
  OnClick(btnNext, Bind(this, &BaseTeachComplete::Next));
  if (btnNext) btnNext->SetActive(!isReview);
  isOpenning = true;
  isLeaving_ = false;
  anim->PlayEnterAnimation(Bind(this, [this] { isOpenning = false; }));
  if (!isReview) settlement_.Send(kPassed, [] { LogUtils::Log("<color=yellow>服务器返回教学结算</color>"); });
}

void BaseTeachComplete::Leave() {
  // Ignored while the panel is still coming in; the end of the enter animation clears
  // `isOpenning`.
  if (!isOpenning) Exit(Bind(screen(), &GameTeach::Leave));
}

void BaseTeachComplete::Next() {
  Exit([] { PlayHooks::Current().enterNextLevel(); });
}

void BaseTeachComplete::Exit(Action then) {
  // Only the first call gets through, so a second press cannot start another exit or a second
  // action. `Init` clears the flag for the next showing.
  if (std::exchange(isLeaving_, true)) return;
  anim->PlayExitAnimation(Bind(this, [this, then = std::move(then)] {
    object().SetActive(false);  // Should the next level not start, the screen's back button is in reach.
    then();
  }));
}

void BaseTeachComplete::ReportPassed(const char* page, int levelId) const {
  if (screen()->isReview()) return;
  RuntimeTool::ReportSettleGame(page, LevelData{.countryId = CountryEnum::MOXIGE,
                                                .levelId = levelId,
                                                .levelType = LevelType::TEACH,
                                                .isPass = true});
}
