// The one thing that all nodes lie on. Replacing it takes them with it.
#pragma once

#include <string>

#include "framework/node_manager.h"

namespace ThirdParty::REVOviduruvo::Manager::PageManager {

// Base of the screens that a `PageHost` shows. An override of `Init`, `Open` or `Close` has to
// call the base version, or the hiding, showing and stopping of music are lost.
class Page : public HotFixBaseInheritMono {
 public:
  virtual void RefreshAdaptUI() {}
  virtual void Init();
  virtual void Open();
  virtual void Close();

  void InitData(BundlePtr sprites, std::string resourceDirectory);
  SpritePtr GetSpriteByDefaultAB(const std::string& spriteName) const;
  Json GetJsonData(const std::string& jsonName) const;
  Ref<SceneObject> OpenPrefab(const std::string& name) const;

  /// These two look among the page's own templates first.
  template <class T>
  Ref<T> OpenNode(bool isAutoPlayEnter = true, bool isCloseLastNode = true) {
    // The braces fill `OpenOptions` in the order of its fields, so reordering those changes this
    // call. The previous node is closed by default here, unlike in `OpenOptions`.
    const Ref<T> own =
        NodeManager::OpenNode<T>({isAutoPlayEnter, isCloseLastNode, true, ResourceDirectory + "/Prefab"});
    return own ? own : NodeManager::OpenNode<T>();
  }
  template <class T>
  Ref<T> OpenFloatNode() {
    const Ref<T> own = NodeManager::OpenFloatNode<T>(ResourceDirectory + "/Prefab");
    return own ? own : NodeManager::OpenFloatNode<T>();
  }

  OptionalRef<SceneObject> main;
  // For a page opened as `Home` this is `UIResources/Page/Home`, and its templates lie in `Prefab`
  // below it.
  std::string ResourceDirectory;
  BundlePtr SpriteAb;

  TEMPLATE_FIELDS(Page, HotFixBaseInheritMono, main)
};

}  // namespace ThirdParty::REVOviduruvo::Manager::PageManager

using ThirdParty::REVOviduruvo::Manager::PageManager::Page;
