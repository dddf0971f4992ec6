/*
 * Runs one shared spinner for plain openings and for numbered holds. Both record an end time in
 * shared state and then call `Show`, which restarts the routine that closes the spinner at the
 * latest of those times. A plain close does nothing while a hold remains, and `Shut` drops all end
 * times together.
 */
#include "framework/loading_pnl.h"

#include <map>

#include "framework/bundle_manager.h"
#include "framework/page_manager.h"

REGISTER_COMPONENT(LoadingPnl);

namespace {

constexpr double kLongestSeconds = 10;

/// When the spinner closes by itself: at the end of the plain opening's bound, or of the longest hold's.
struct Holds {
  // Not reset by `Shut`, so a number from before it cannot match a newer hold.
  int last = 0;
  std::map<int, double> until;
  double openUntil = 0;

  double ClosesAt() const {
    // With the opening bound at 110 and holds until 105 and 130, the result is 130; with neither
    // it is 0, which has long passed.
    double end = openUntil;
    for (const auto& [hold, holdUntil] : until) end = std::max(end, holdUntil);
    return end;
  }
};

}  // namespace

void LoadingPnl::OpenLoadingPnl(const std::string& describe, float delayShowTime) {
  Shared<Holds>().openUntil = Clock::RealTime() + kLongestSeconds;
  Show(describe, delayShowTime);
}

void LoadingPnl::CloseLoading() {
  if (Shared<Holds>().until.empty()) Shut();
}

int LoadingPnl::Hold(float delayShowTime, double longestSeconds) {
  Holds& holds = Shared<Holds>();
  holds.until[++holds.last] = Clock::RealTime() + longestSeconds;
  Show("", delayShowTime);
  return holds.last;
}

void LoadingPnl::Release(int hold) {
  Holds& holds = Shared<Holds>();
  // Nothing is erased for a hold already released or dropped by `Shut`, so a late release cannot
  // close a spinner that was opened since.
  if (holds.until.erase(hold) > 0) CloseLoading();
}

void LoadingPnl::Show(const std::string& describe, float delayShowTime) {
  Ref<LoadingPnl>& instance = Shared<Ref<LoadingPnl>>();
  // Must be read before the object is activated below. It is false while an earlier delay is still
  // running, since `main_` is hidden then.
  const bool isSeen = instance && instance->object().activeSelf() && instance->main_->activeSelf();
  if (!instance) {
    const Ref<PageManager> pages = PageManager::Instance();
    const auto copy =
        pages ? BundleManager::Instance().GetGameObject("LoadingPnl", "OtherSundry", pages->object())
              : nullptr;
    if (!copy) return;
    instance = copy->Get<LoadingPnl>();
  }
  instance->object().SetActive(true);
  instance->object().SetAsLastSibling();  // Over the screens opened since it was made.
  instance->describeTxt_->object().SetActive(!describe.empty());
  instance->describeTxt_->SetText(describe);
  // Ends a pending `DelayShow` as well as the old `DelayClose`; a spinner not yet seen therefore
  // starts its delay afresh.
  instance->StopAllRoutines();
  // A wait that goes on as another begins stays in sight.
  if (!isSeen) {
    instance->main_->SetActive(false);
    instance->StartRoutine(instance->DelayShow(delayShowTime));
  }
  instance->StartRoutine(instance->DelayClose());
}

void LoadingPnl::Shut() {
  Holds& holds = Shared<Holds>();
  holds.until.clear();
  holds.openUntil = 0;
  if (const Ref<LoadingPnl> instance = Shared<Ref<LoadingPnl>>()) instance->object().SetActive(false);
}

Routine LoadingPnl::DelayShow(float seconds) {
  co_yield Wait::RealSeconds(seconds);
  main_->SetActive(true);
}

Routine LoadingPnl::DelayClose() {
  // The end is worked out again after each wait, so the spinner shuts only once no recorded time
  // lies ahead.
  for (double end = Shared<Holds>().ClosesAt(); Clock::RealTime() < end; end = Shared<Holds>().ClosesAt()) {
    co_yield Wait::RealSeconds(end - Clock::RealTime());
  }
  Shut();
}
