/*
 * Keeps the tree of scene objects and tells the rest of the engine what a change to it affects.
 * Each parent owns its children through `children_`, while `parent_` is a plain pointer back up.
 * `Adopt` and `Detach` are the two halves of a move: `Create` uses the first, `DestroyNow` the
 * second and `SetParent` both. `Detach` leaves the activity flags as they were until
 * `RefreshActivity` runs. Change counts and layout flags travel up the `parent_` chain, and
 * activity travels down through the children.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/render/appearance.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// What the shown part of a subtree holds.
struct Shown {
  bool drawn = false;
  bool caught = false;  ///< By the pointer.
};

/// Looks at some objects at most: a larger subtree is taken to hold both, as any that holds a list or a
/// screen does, and a look at every object in it would cost as much as the frame that it might spare.
void Survey(const SceneObject& object, Shown& shown, int& left) {
  if (--left < 0) {
    shown = {true, true};
    return;
  }
  if (const Graphic* graphic = Appearance::Of(object).graphic) {
    shown.drawn = true;
    shown.caught = shown.caught || graphic->raycastTarget();
  }
  for (const auto& child : object.ownedChildren()) {
    if (shown.caught) return;
    // The object that the survey starts from is not tested itself, since `MarkMoved` also runs
    // just after it was hidden, when what it drew has to vanish from the screen.
    if (child->activeSelf()) Survey(*child, shown, left);
  }
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
  return (parent ? *parent : Scene::Current().root()).Adopt(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

std::string SceneObject::path() const { return parent() ? parent_->path() + "/" + name_ : name_; }

void SceneObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  if (parent_) parent_->MarkLayoutDirty();
  MarkLayoutDirty();
  RefreshActivity();
}

Ref<SceneObject> SceneObject::parent() const { return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr; }

void SceneObject::SetParent(const Ref<SceneObject>& parent) {
  SceneObject& target = parent ? *parent : Scene::Current().root();
  if (target.IsWithin(*this)) throw std::logic_error(path() + " cannot become its own descendant");
  // The object goes to the end of the list even if `target` is already its parent. One without a
  // parent stays as it is, as no list holds a pointer to move.
  if (parent_ && alive()) target.Adopt(Detach());
}

SceneObject& SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
  SceneObject& adopted = *children_.emplace_back(std::move(child));
  adopted.parent_ = this;
  adopted.MarkLayoutDirty();
  MarkLayoutDirty();
  // A hidden child neither shows nor takes the pointer: the hit test stays, and so does the frame.
  adopted.activeSelf_ ? MarkRedraw() : MarkChanged();
  adopted.RefreshActivity();
  return adopted;
}

// Needs a parent. The pointer is taken out before `erase`, which would otherwise destroy the
// object, and the redraw is marked while `parent_` is still set, so that the old ancestors count
// as changed.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  const auto place = parent_->children_.begin() + siblingIndex();
  std::unique_ptr<SceneObject> self = std::move(*place);
  parent_->children_.erase(place);
  parent_->MarkLayoutDirty();
  MarkRedraw();
  parent_ = nullptr;
  return self;
}

Ref<SceneObject> SceneObject::child(int index) const {
  return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

std::vector<Ref<SceneObject>> SceneObject::children() const {
  std::vector<Ref<SceneObject>> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& child : children_) snapshot.emplace_back(*child);
  return snapshot;
}

// Names need not be unique: for "panel/btnClose", `slash` is 5, and if the first child called
// "panel" has no "btnClose", the search goes on to the next "panel".
Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const auto& child : children_) {
    if (child->name_ != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return *child;
    if (const Ref<SceneObject> found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get) -
                          siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  const auto from = parent_->children_.begin() + siblingIndex();
  const auto to = parent_->children_.begin() + std::clamp(index, 0, parent_->childCount() - 1);
  if (from == to) return;
  // Of A B C D, moving A to 2 rotates the first three into B C A D, and moving D to 1 rotates the
  // last three into A D B C. The others keep their order.
  from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
  parent_->MarkLayoutDirty();
  MarkRedraw();
}

void SceneObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

Component& SceneObject::Add(std::unique_ptr<Component> component) {
  Component& added = *components_.emplace_back(std::move(component));
  added.object_ = this;
  MarkLayoutDirty();
  MarkRedraw();
  added.CatchUp();
  return added;
}

void SceneObject::Destroy() { Scene::Current().doomedObjects_.emplace_back(this); }

void SceneObject::DestroyNow() {
  if (!alive() || !parent_) return;
  // From here `parent_` is null, so a second call from a handler returns at the top, and
  // `RefreshActivity` finds the object inactive.
  Scene::Current().graveyard_.push_back(Detach());
  RefreshActivity();

  std::vector<Component*> components;
  CollectComponents(components);
  // The handlers run before `ExpireAll`, while the subtree still counts as alive.
  for (Component* component : components) component->NotifyDestroyed();
  ExpireAll();
}

void SceneObject::DestroyChildrenNow() {
  // Last first: each one then leaves from the end of the list.
  const std::vector<Ref<SceneObject>> all = children();
  for (auto child = all.rbegin(); child != all.rend(); ++child) {
    if (*child) (*child)->DestroyNow();
  }
}

void SceneObject::CollectComponents(std::vector<Component*>& found) const {
  for (const auto& component : components_) found.push_back(component.get());
  for (const auto& child : children_) child->CollectComponents(found);
}

void SceneObject::ExpireAll() {
  Expire();
  for (const auto& component : components_) component->Expire();
  for (const auto& child : children_) child->ExpireAll();
}

void SceneObject::RefreshActivity() {
  const bool active = activeSelf_ && parent_ && parent_->activeInScene_;
  if (active == activeInScene_) return;

  // Every flag is right before the first handler runs; a handler may then change anything again.
  std::vector<Component*> affected;
  SetActiveInScene(active, affected);
  MarkMoved();
  for (Component* component : affected) component->NotifyCreated();
  for (Component* component : affected) component->CatchUp();
}

void SceneObject::SetActiveInScene(bool active, std::vector<Component*>& affected) {
  activeInScene_ = active;
  for (const auto& component : components_) {
    if (!active) component->StopAllRoutines();
    affected.push_back(component.get());
  }
  for (const auto& child : children_) {
    // A child hidden by itself is inactive either way, and so is all below it: its flags already
    // hold, and its components hear nothing.
    if (child->activeSelf_) child->SetActiveInScene(active, affected);
  }
}

void SceneObject::MarkChanged() const {
  // One number serves the whole chain: if the count was 41, this object and each ancestor up to
  // the root get 42, while siblings keep theirs.
  const uint64_t change = ++changes_;
  for (const SceneObject* at = this; at; at = at->parent_) at->changedAt_ = change;
}

void SceneObject::MarkRedraw(bool hits) const {
  MarkChanged();
  if (activeInScene_) Scene::Current().RequestRedraw(hits);
}

void SceneObject::MarkMoved() const {
  MarkChanged();
  // The 64th object brings `left` to 0 and is still looked at; a 65th brings it to -1, and the
  // answer becomes drawn and caught.
  constexpr int kSurveyed = 64;
  Shown shown;
  int left = kSurveyed;
  Survey(*this, shown, left);
  if (shown.drawn) Scene::Current().RequestRedraw(shown.caught);
}

void SceneObject::MarkLayoutDirty() {
  layoutState_.dirty = true;
  for (SceneObject* above = parent_; above; above = above->parent_) above->layoutState_.dirtyBelow = true;
}

}  // namespace engine
