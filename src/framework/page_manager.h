// Keeps one page open at a time, under its own object.
#pragma once

#include <string>
#include <vector>

#include "framework/page.h"
#include "framework/singleton_behaviour.h"

/// All that the two page managers do; they differ only in how they are reached.
class PageHost : public Component {
 public:
  static constexpr const char* DefaultPageDirectoryPath = "UIResources/Page";

  /// Replaces the current page, unless that is the one. Empty when it has no template.
  Ref<Page> OpenPage(const std::string& pagePath);
  template <class T>
  Ref<T> OpenPage() {
    return OpenPage(ClassName<T>()).template As<T>();
  }
  /// The same, behind the loading curtain.
  void OpenPageWithLoading(const std::string& pagePath, bool isEnter = true);
  template <class T>
  void OpenPageWithLoading(bool isEnter = true) {
    OpenPageWithLoading(ClassName<T>(), isEnter);
  }
  void OpenLastPage();
  /// Destroys the current page at once, without closing it.
  void DestroyCurPage();
  /// Shakes the current page, as when what was typed is refused.
  void ShakeCurrentPage();

  template <class T>
  Ref<T> GetPage() const {
    return object().GetInChildren<T>();
  }
  Ref<Page> CurrentPage() const { return currentPage_; }
  /// Names, oldest first. Going back to a page cuts off those after it.
  const std::vector<std::string>& pageHistory() const { return pageHistory_; }

 private:
  Ref<Page> CreatePage(const std::string& pagePath);
  /// Closes the current page, destroys it, and forgets its nodes.
  void DestroyCurrentPage();
  void RefreshHistory(const std::string& name);

  Ref<Page> currentPage_;
  std::vector<std::string> pageHistory_;

  TEMPLATE_FIELDS(PageHost, Component)
};

namespace ThirdParty::REVOviduruvo::Manager::PageManager {

/// The one in the first scene, which the game itself uses.
class PageManager : public PageHost {
 public:
  static Ref<PageManager> Instance();

 protected:
  void OnCreate() override;

  TEMPLATE_FIELDS(PageManager, PageHost)
};

}  // namespace ThirdParty::REVOviduruvo::Manager::PageManager

using ThirdParty::REVOviduruvo::Manager::PageManager::PageManager;

/// A second one that makes itself on first use, for hot fixes.
class UIManager : public PageHost, public Singletons::SingletonBehaviour<UIManager> {
 protected:
  void OnCreate() override { rect().Fill(); }
};
