/*
 * Covers a page change with one shared curtain, which `OpenLoadingPage` must have made before
 * `LoadNewPage` can do anything. The end of the slide in starts the timed swap of pages, and the
 * end of the slide out hides the curtain.
 */
#include "framework/loading_page.h"

#include "framework/bundle_manager.h"
#include "framework/page_manager.h"
#include "util/root_host.h"

REGISTER_COMPONENT(LoadingPage);

namespace {

constexpr int kSlideIn = 0, kSlideOut = 1;
constexpr Vec3 kOffScreen{2000, 0, 0};
constexpr double kCoveredSeconds = 0.2;
constexpr double kPauseSeconds = 1.5;

}  // namespace

void LoadingPage::OpenLoadingPage() {
  if (DivertStatic("LoadingPage", "OpenLoadingPage")) return;
  Ref<LoadingPage>& instance = Shared<Ref<LoadingPage>>();
  if (!instance) {
    const auto copy = BundleManager::Instance().GetGameObject("LoadingPage", "OtherSundry",
                                                              PageManager::Instance()->object());
    if (!copy) return;
    instance = copy->Get<LoadingPage>();
    copy->rect().SetLocalPosition(kOffScreen);
    instance->ca_->pointAnimationList.at(kSlideOut).endAction = Bind(copy, &SceneObject::SetActive, false);
  }
  instance->object().SetActive(true);
}

void LoadingPage::LoadNewPage(const std::string& pagePath, bool isEnter) {
  const Ref<LoadingPage> curtain = Shared<Ref<LoadingPage>>();
  if (!curtain) return;
  // Set anew before each slide, because the action carries the path and the flag of this call.
  curtain->ca_->pointAnimationList.at(kSlideIn).endAction =
      Bind(curtain, [=] { RootHost().StartRoutine(curtain->DelayShowNext(pagePath, isEnter)); });
  curtain->ca_->PlayPoint(kSlideIn);
}

Routine LoadingPage::DelayShowNext(std::string pagePath, bool isEnter) {
  // A replacement receives only the flag, not the path, and takes over every step below.
  if (Divert("DelayShowNext", isEnter)) co_return;
  co_yield Wait::Seconds(kCoveredSeconds);
  PageManager::Instance()->DestroyCurPage();
  // Both orders wait 1.7 seconds in all: 0.2 before the old page goes, and 1.5 either before the
  // new one opens or after it.
  if (isEnter) co_yield Wait::Seconds(kPauseSeconds);
  PageManager::Instance()->OpenPage(pagePath);
  object().SetAsLastSibling();
  if (!isEnter) co_yield Wait::Seconds(kPauseSeconds);
  ca_->PlayPoint(kSlideOut);
}
