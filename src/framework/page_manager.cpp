/*
 * Swaps the one page that a host shows. `OpenPage` takes the page from `CreatePage`, which hands
 * back a page that already matches or loads a new one, and then opens it. The old page goes only
 * after the new one has loaded, and its nodes and their history go with it. Page names form a
 * trail that `OpenLastPage` walks back.
 */
#include "framework/page_manager.h"

#include "framework/audio_manager.h"
#include "framework/loading_page.h"
#include "framework/template_loader.h"
#include "ui/widgets/common_animation.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(PageManager);

Ref<PageManager> PageManager::Instance() { return Shared<Ref<PageManager>>(); }
void PageManager::OnCreate() { Shared<Ref<PageManager>>() = this; }

Ref<Page> PageHost::OpenPage(const std::string& pagePath) {
  const Ref<Page> page = CreatePage(pagePath);
  if (!page) return nullptr;
  // Puts the page below any nodes that were moved to the manager's own object, so they stay in
  // front.
  page->object().SetAsFirstSibling();
  page->Open();
  if (page && page != currentPage_)
    AudioManager::Instance().PlayMusic(NameInPath(pagePath), page->ResourceDirectory);
  return page;
}

Ref<Page> PageHost::CreatePage(const std::string& pagePath) {
  if (pagePath.empty()) return nullptr;
  if (currentPage_ && currentPage_->object().name() == NameInPath(pagePath)) return currentPage_;
  const Ref<Page> first = object().GetInChildren<Page>(/*includeInactive=*/true);
  if (first && first->object().name() == pagePath) return first;

  const std::string basePath = fmt::format("{}/{}", DefaultPageDirectoryPath, pagePath);
  auto [tree, sprites] = ScreenTemplate::Load(basePath);
  // Failures return before the old page is touched, so a bad path leaves the current page open.
  if (!tree) return nullptr;
  const Ref<Page> page = tree->Get<Page>();
  if (!page) {
    LogUtils::Log("找不到预制体上包含的Page组件: " + tree->name());
    return nullptr;
  }
  page->InitData(sprites, basePath);
  FrameworkNecessaryUtils::AttachAndReset(*engine::AddToScene(std::move(tree), object()), object());
  // Acts on `currentPage_`, so it must run before that is set to the new page.
  DestroyCurrentPage();
  RefreshHistory(page->object().name());
  currentPage_ = page;
  page->Init();
  return page;
}

void PageHost::DestroyCurrentPage() {
  if (!currentPage_) return;
  currentPage_->Close();
  DestroyCurPage();
  NodeManager::currentNode() = nullptr;
  NodeManager::ClearNodeHistory();
}

void PageHost::DestroyCurPage() {
  if (!currentPage_) return;
  AudioManager::Instance().ClearAllTempAudio();
  // At once, or the rest of this frame would still find its nodes. Their memory outlasts the frame anyway.
  currentPage_->object().DestroyNow();
}

void PageHost::ShakeCurrentPage() {
  const Ref<CommonAnimation> shake = currentPage_->object().Add<CommonAnimation>();
  shake->point = true;
  shake->pointTime = 0.1f;
  // The last point is zero, so the page is not left displaced.
  shake->pointList = {{4, 4, 0}, {-4, -4, 0}, {4, 4, 0}, {-4, -4, 0}, {0, 0, 0}};
  // Each shake adds a component, which removes itself at the end so that they do not pile up.
  shake->pointEndAction = Bind(shake, &Component::RemoveNow);
  shake->Play();
}

void PageHost::RefreshHistory(const std::string& name) {
  const auto found = std::ranges::find(pageHistory_, name);
  // With A, B, C in the trail, going to B finds it two from the end and cuts off C. An unknown D
  // gives a distance of 0 and is appended.
  if (pageHistory_.end() - found > 1) {
    pageHistory_.erase(found + 1, pageHistory_.end());
  } else {
    pageHistory_.push_back(name);
  }
}

void PageHost::OpenLastPage() {
  // Copied, because the trail is edited while the path is still in use. From A, B, C this opens B
  // and leaves A, B.
  if (pageHistory_.size() > 1) OpenPage(std::string(pageHistory_.end()[-2]));
}

void PageHost::OpenPageWithLoading(const std::string& pagePath, bool isEnter) {
  LoadingPage::OpenLoadingPage();
  LoadingPage::LoadNewPage(pagePath, isEnter);
}
