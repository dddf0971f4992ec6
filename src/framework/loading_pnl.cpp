#include "framework/loading_pnl.h"

#include "framework/bundle_manager.h"
#include "framework/page_manager.h"

REGISTER_COMPONENT(LoadingPnl);

namespace {

constexpr double kLongestSeconds = 10;

}  // namespace

void LoadingPnl::OpenLoadingPnl(const std::string& describe, float delayShowTime) {
  Ref<LoadingPnl>& instance = Shared<Ref<LoadingPnl>>();
  if (!instance) {
    const Ref<PageManager> pages = PageManager::Instance();
    const auto copy =
        pages ? BundleManager::Instance().GetGameObject("LoadingPnl", "OtherSundry", pages->object())
              : nullptr;
    if (!copy) return;
    instance = copy->Get<LoadingPnl>();
  }
  instance->main_->SetActive(false);
  instance->object().SetActive(true);
  instance->object().SetAsLastSibling();  // Over the screens opened since it was made.
  instance->describeTxt_->object().SetActive(!describe.empty());
  instance->describeTxt_->SetText(describe);
  instance->StopAllRoutines();
  instance->StartRoutine(instance->DelayShow(delayShowTime));
  instance->StartRoutine(instance->DelayClose());
}

void LoadingPnl::CloseLoading() {
  if (const Ref<LoadingPnl> instance = Shared<Ref<LoadingPnl>>()) instance->object().SetActive(false);
}

Routine LoadingPnl::DelayShow(float seconds) {
  co_yield Wait::RealSeconds(seconds);
  main_->SetActive(true);
}

Routine LoadingPnl::DelayClose() {
  co_yield Wait::RealSeconds(kLongestSeconds);
  CloseLoading();
}
