// One object of the scene: a name, a rectangle, components and children. Later children lie on top.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/scene/component_list.h"
#include "engine/scene/layout_rect.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Tracked {
 public:
  /// A new, shown object under `parent`, or at the top of the scene.
  static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = nullptr);

  /// An object outside the scene. It hears no notification until something in the scene adopts it.
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The names from the top of the scene down, joined by '/'.
  std::string path() const;
  LayoutRect& rect() { return rect_; }
  const LayoutRect& rect() const { return rect_; }

  bool activeSelf() const { return activeSelf_; }
  /// Shown itself, and all its ancestors too.
  bool activeInScene() const { return activeInScene_; }
  /// Its components and its descendants' hear of it before this returns.
  void SetActive(bool active);

  // The tree.

  /// Empty at the top of the scene.
  Ref<SceneObject> parent() const;
  /// Makes it the last child of `parent` and keeps its placement values.
  void SetParent(const Ref<SceneObject>& parent);
  SceneObject& Adopt(std::unique_ptr<SceneObject> child);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Empty when there is no such child.
  Ref<SceneObject> child(int index) const;
  /// A snapshot, safe to walk while children come and go.
  std::vector<Ref<SceneObject>> children() const;
  /// The descendant at a path of names such as "panel/btnClose", hidden or not.
  Ref<SceneObject> Find(std::string_view path) const;
  /// True for itself too.
  bool IsWithin(const SceneObject& ancestor) const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Components.

  template <class T>
  Ref<T> Add() {
    return static_cast<T&>(Add(T::template Make<T>()));
  }
  Component& Add(std::unique_ptr<Component> component);

  template <class T>
  Ref<T> Get() const {
    return Peek<T>();
  }
  template <class T>
  Ref<T> GetOrAdd() {
    const Ref<T> found = Get<T>();
    return found ? found : Add<T>();
  }
  /// Searches itself, then its ancestors.
  template <class T>
  Ref<T> GetInParents() const {
    const Ref<T> found = Get<T>();
    return found || !parent_ ? found : parent_->GetInParents<T>();
  }
  /// Searches itself and its descendants, depth first.
  template <class T>
  Ref<T> GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    Ref<T> found = Get<T>();
    for (size_t i = 0; !found && i < children_.size(); ++i)
      found = children_[i]->GetInChildren<T>(includeInactive);
    return found;
  }
  template <class T>
  std::vector<Ref<T>> GetAllInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> found;
    Collect(found, includeInactive);
    return found;
  }

  // Its end. Either way its memory lasts until the frame is over, so the caller may go on.

  /// Destroys it at the end of this frame.
  void Destroy();
  void DestroyNow();
  void DestroyChildrenNow();

  // For the engine's own walks, during which the tree does not change.

  const std::vector<std::unique_ptr<SceneObject>>& ownedChildren() const { return children_; }
  /// Calls `visit(child)` for each active child, in order. A walk over a scene that the caches lost while
  /// the game slept waits on memory at every object that it visits, so the next two are asked for ahead:
  /// the child after next, and the components of the next.
  template <class Visit>
  void VisitActiveChildren(const Visit& visit) const {
    VisitActiveChildren(visit, [](const SceneObject&) { return true; });
  }
  /// The same, for a walk that reads the components of only the children that `readsComponents` names:
  /// asking for the others' would wait on their memory for nothing.
  template <class Visit, class ReadsComponents>
  void VisitActiveChildren(const Visit& visit, const ReadsComponents& readsComponents) const {
    for (size_t i = 0; i < children_.size(); ++i) {
      if (i + 2 < children_.size()) children_[i + 2]->Prefetch();
      if (i + 1 < children_.size() && readsComponents(*children_[i + 1]))
        children_[i + 1]->PrefetchComponents();
      if (children_[i]->activeSelf_) visit(*children_[i]);
    }
  }
  const ComponentList& ownedComponents() const { return components_; }
  /// The first component that is a `T`, which may be any class or interface.
  template <class T>
  T* Peek() const {
    for (const auto& component : components_) {
      if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }

  /// Asks for a redraw, of a change that may move what the pointer hits unless `hits` is false.
  void MarkRedraw(bool hits = true) const;
  /// The count of changes to how objects may look (`Changes`) when this one's subtree last changed: a
  /// frame that painted it after that may paint it again as it did, placed as it was.
  uint64_t changedAt() const { return changedAt_; }
  /// How many changes to how objects may look there have been, of all objects made so far.
  static uint64_t Changes() { return changes_; }
  /// Where the frame's walk noted what it painted of this subtree, so that the next walk finds it at once.
  uint32_t paintedSpan() const { return paintedSpan_; }
  void SetPaintedSpan(uint32_t span) const { paintedSpan_ = span; }
  /// Its placement or its activity changed, which alters nothing but what its shown part draws and catches:
  /// a redraw is asked for only if anything there is drawn, and is counted as a change of what the pointer
  /// hits only if anything there catches it.
  void MarkMoved() const;
  /// Its size, or what it would like its size to be, has changed.
  void MarkLayoutDirty();

  /// The layout pass's notes on this object.
  struct LayoutState {
    bool dirty = true;       ///< It must arrange its children again.
    bool dirtyBelow = true;  ///< Some descendant is dirty.
    Vec2 size{0};            ///< Its size when it was last arranged.
  };
  LayoutState& layoutState() { return layoutState_; }
  const LayoutState& layoutState() const { return layoutState_; }

 private:
  friend class Component;
  friend class LayoutRect;
  friend class Scene;

  template <class T>
  void Collect(std::vector<Ref<T>>& found, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (const auto& component : components_) {
      if (T* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
    }
    for (const auto& child : children_) child->Collect(found, includeInactive);
  }
  void CollectComponents(std::vector<Component*>& found) const;
  /// Asks for the lines that hold what the walk reads, up to the end of the rectangle.
  void Prefetch() const {
    const char* bytes = reinterpret_cast<const char*>(this);
    const char* end = reinterpret_cast<const char*>(&rect_ + 1);
    for (const char* line = bytes; line < end; line += kCacheLine) __builtin_prefetch(line);
    __builtin_prefetch(end - 1);
  }
  void PrefetchComponents() const {
    for (const auto& component : components_) __builtin_prefetch(component.get());
  }
  static constexpr size_t kCacheLine = 64;
  std::unique_ptr<SceneObject> Detach();
  void RefreshActivity();
  /// What this subtree paints may have changed, and so may what each of its ancestors' does.
  void MarkChanged() const;
  void SetActiveInScene(bool active, std::vector<Component*>& affected);
  void ExpireAll();

  // What the frame's walk reads of an object comes first: of a child whose subtree it paints again as the
  // frame before did, its children, whether it is shown and when it changed; of one that it paints, its
  // components and its rectangle too. What the walk never reads follows them. The children are destroyed
  // before the components, as the member declared later is.
  ComponentList components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  static inline uint64_t changes_ = 0;
  /// Made anew, it is newer than any frame.
  mutable uint64_t changedAt_ = ++changes_;
  mutable uint32_t paintedSpan_ = 0;
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool isSceneRoot_ = false;
  LayoutRect rect_;
  LayoutState layoutState_;
  SceneObject* parent_ = nullptr;
  std::string name_;
};

}  // namespace engine
