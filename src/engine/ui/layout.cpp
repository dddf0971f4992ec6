/*
 * Runs from the top down, first for widths and then for heights, and skips subtrees whose size and
 * dirty flags show no change. At each object the pass fits the size, lets the group place its
 * children, and only then goes into them. Parents therefore ask for a child's length before the
 * child itself is arranged, and `LengthOf` works it out on the spot through nested fitters and
 * groups. Groups hand their results to `Place`, the one spot where leads from the top become
 * positions on an upward y axis.
 */
#include "engine/ui/layout.h"

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

template <class T>
T* Enabled(const SceneObject& object) {
  T* component = object.Peek<T>();
  return component && component->enabled() ? component : nullptr;
}

// Gives nothing when the object should keep its own size: no enabled fitter, that axis switched
// off, or no content to measure. The minimum wins over the maximum: 500 wanted, with a maximum of
// 300 and a minimum of 400, gives 400.
std::optional<float> FittedLength(const SceneObject& object, int axis) {
  const auto* fitter = Enabled<SizeFitter>(object);
  if (!fitter || !(axis == 0 ? fitter->width : fitter->height)) return std::nullopt;
  const auto* group = Enabled<LayoutGroup>(object);
  const auto* graphic = object.Peek<Graphic>();
  if (!group && !graphic) return std::nullopt;
  const float wanted = group ? group->Measure(axis) : graphic->PreferredSize(axis);
  return std::max(fitter->minSize[axis], std::min(wanted, fitter->maxSize[axis]));
}

float LengthOf(const SceneObject& object, int axis) {
  const std::optional<float> fitted = FittedLength(object, axis);
  return fitted ? *fitted : object.rect().size()[axis];
}

float FlexOf(const SceneObject& object) {
  const auto* item = Enabled<LayoutItem>(object);
  return item ? item->flex : 0;
}

/// `lead` counts from the parent's left or top edge.
void Place(SceneObject& child, int axis, float lead, float length) {
  LayoutRect::Placement placement = child.rect().placement();
  // Both anchors go to the parent's left (0) or top (1) edge, so the size delta is the length
  // itself.
  placement.anchorMin[axis] = placement.anchorMax[axis] = float(axis);
  placement.sizeDelta[axis] = length;
  // A lead of 10, a length of 40 and a pivot of 0.5 give 30 on x and -30 on y.
  placement.anchoredPosition[axis] = (axis == 0 ? lead : -lead - length) + length * placement.pivot[axis];
  child.rect().SetPlacement(placement);
}

/// A change reaches up through groups only: a label deep inside a card does not reorder the list of cards.
bool NeedsArranging(const SceneObject& object) {
  if (object.layoutState().dirty) return true;
  if (!object.layoutState().dirtyBelow || !Enabled<LayoutGroup>(object)) return false;
  return std::ranges::any_of(object.ownedChildren(),
                             [](const auto& child) { return child->activeSelf() && NeedsArranging(*child); });
}

void ArrangeTree(SceneObject& object, const Rect& parentBounds, int axis) {
  SceneObject::LayoutState& state = object.layoutState();
  const Vec2 size = object.rect().BoundsWithin(parentBounds).size();
  // `state.size` is the size after the last full pass. It is left alone in the x pass, so a width
  // changed there still differs here in the y pass, and the height gets measured again.
  if (size == state.size && !state.dirty && !state.dirtyBelow) return;

  if (size != state.size || NeedsArranging(object)) {
    if (const std::optional<float> fitted = FittedLength(object, axis)) {
      Vec2 delta = object.rect().sizeDelta();
      // Adds the difference, which holds for stretched anchors too: from 280 to a fitted 200 the
      // delta drops by 80.
      delta[axis] += *fitted - size[axis];
      object.rect().SetSizeDelta(delta);
    }
    // After the fit, since `Arrange` shares out the size that the object has now.
    if (auto* group = Enabled<LayoutGroup>(object)) group->Arrange(axis);
  }
  // Read again, because the fit may have changed them and children are laid out within them.
  const Rect bounds = object.rect().BoundsWithin(parentBounds);
  for (const auto& child : object.ownedChildren()) {
    if (child->activeSelf()) ArrangeTree(*child, bounds, axis);
  }
  // Cleared only after the second axis, or the y pass would find nothing to do.
  if (axis == 1) state = {.dirty = false, .dirtyBelow = false, .size = bounds.size()};
}

/// All widths first, since the height of a text depends on its width.
void ArrangeBothAxes(SceneObject& object, const Rect& parentBounds) {
  for (const int axis : {0, 1}) ArrangeTree(object, parentBounds, axis);
}

}  // namespace

void UpdateLayout() { ArrangeBothAxes(Scene::Current().root(), {}); }

void ForceLayout(SceneObject& object) {
  const Ref<SceneObject> parent = object.parent();
  // Keeps `ArrangeTree` from skipping the object as unchanged.
  object.MarkLayoutDirty();
  ArrangeBothAxes(object, (parent ? *parent : Scene::Current().root()).rect().bounds());
  // The object may have a new size, so its siblings have to move; that waits for the next pass
  // over the parent.
  if (parent && Enabled<LayoutGroup>(*parent)) parent->MarkLayoutDirty();
}

std::vector<SceneObject*> LayoutGroup::items() const {
  std::vector<SceneObject*> shown;
  for (const auto& child : object().ownedChildren()) {
    const auto* item = Enabled<LayoutItem>(*child);
    if (child->activeSelf() && !(item && item->ignore)) shown.push_back(child.get());
  }
  return shown;
}

float LayoutGroup::Lead(int axis, float length) const {
  // Negative when the content is too long; centred content then sticks out on both sides. A size
  // of 300, padding of 10 on each side and a length of 200 leave 80, so a point of 0.5 leads to
  // 50.
  const float spare = rect().size()[axis] - padding_.total()[axis] - length;
  return axis == 0 ? padding_.left + spare * PointOf(align_).x
                   : padding_.top + spare * (1 - PointOf(align_).y);
}

float LinearLayout::Measure(int axis) const {
  const std::vector<SceneObject*> all = items();
  // Children with flex add their gap but no length. Children of 50 and 30 and one with flex, 10
  // apart, measure 100 before padding.
  float length = axis == axis_ && !all.empty() ? spacing_ * float(all.size() - 1) : 0;
  for (const SceneObject* item : all) {
    if (axis != axis_) length = std::max(length, LengthOf(*item, axis));
    if (axis == axis_ && FlexOf(*item) <= 0) length += LengthOf(*item, axis);
  }
  return length + padding_.total()[axis];
}

void LinearLayout::Arrange(int axis) {
  const std::vector<SceneObject*> all = items();
  const float room = rect().size()[axis] - padding_.total()[axis];
  if (axis != axis_) {
    for (SceneObject* item : all) {
      const float length = stretch_ ? room : LengthOf(*item, axis);
      Place(*item, axis, Lead(axis, length), length);
    }
    return;
  }

  float shares = 0;
  for (const SceneObject* item : all) shares += FlexOf(*item);
  const float taken = Measure(axis) - padding_.total()[axis];
  // In a room of 300, with 100 taken, children of flex 1 and 3 get 50 and 150. When the others
  // already fill the room, flexible children shrink to 0.
  const float spare = shares > 0 ? std::max(0.0f, room - taken) : 0;
  // With flex and room to spare this fills the whole room, and the alignment has no effect.
  float lead = Lead(axis, taken + spare);
  for (SceneObject* item : all) {
    const float flex = FlexOf(*item);
    const float length = flex > 0 ? spare * flex / shares : LengthOf(*item, axis);
    Place(*item, axis, lead, length);
    lead += length + spacing_;
  }
}

int GridLayout::ColumnCount() const {
  if (columns_ > 0) return columns_;
  // One spacing is added because n columns have n - 1 gaps; the small extra keeps rounding from
  // losing a column that just fits. A room of 320 with cells of 100 and gaps of 10 gives 330 /
  // 110, so 3.
  const float room = rect().width() - padding_.total().x + spacing_.x + 0.01f;
  // The bounds prevent a division by zero, grant at least one column and keep the cast within
  // range.
  return static_cast<int>(std::clamp(room / std::max(1.0f, cellSize_.x + spacing_.x), 1.0f, 1e4f));
}

float GridLayout::Measure(int axis) const {
  const int columns = ColumnCount();
  // Rows round up: 7 items in 3 columns take 3. Without items there are no rows, and the `max`
  // below drops the negative gap.
  const int count = axis == 0 ? columns : (static_cast<int>(items().size()) + columns - 1) / columns;
  return std::max(0.0f, float(count) * (cellSize_ + spacing_)[axis] - spacing_[axis]) +
         padding_.total()[axis];
}

void GridLayout::Arrange(int axis) {
  const int columns = ColumnCount();
  // Aligns the grid as one block, so an incomplete last row still starts at the left.
  const float lead = Lead(axis, Measure(axis) - padding_.total()[axis]);
  int index = 0;
  for (SceneObject* item : items()) {
    const int slot = axis == 0 ? index % columns : index / columns;
    Place(*item, axis, lead + float(slot) * (cellSize_ + spacing_)[axis], cellSize_[axis]);
    ++index;
  }
}

}  // namespace engine
