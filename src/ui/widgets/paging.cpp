/*
 * Measures how far pages lie from the centre of the view, and moves the content, not the pages, to
 * bring one to a given offset. The searches go by sibling order and shown state. Extend combines
 * both: it reorders the pages and then shifts the content to hide the change.
 */
#include "ui/widgets/paging.h"

namespace paging {

// The page needs a parent and a grandparent. The result has a sign, in units of the view.
float OffsetOf(const SceneObject& page, int axis) {
  const LayoutRect& content = page.parent()->rect();
  const Rect view = page.parent()->parent()->rect().bounds();
  // Not through world space, which has no distances while a screen zooms in from nothing.
  const engine::Transform toView = content.ToParent(view) * page.rect().ToParent(content.bounds());
  return (toView.Point(page.rect().bounds().center()) - view.center())[axis];
}

float DistanceOf(const SceneObject& page, int axis) {
  const float distance = std::abs(OffsetOf(page, axis)), length = page.rect().size()[axis];
  // A page 200 long at offset 50 gives 0.25. From a full length on it is exactly 1, and a page
  // without length gives 1 too, with no division.
  return distance < length ? distance / length : 1;
}

void Place(const SceneObject& page, int axis, float offset) {
  // A page at -120 that is wanted at 0 moves the content by 120.
  Shift(*page.parent(), axis, offset - OffsetOf(page, axis));
}

void Shift(SceneObject& content, int axis, float by) {
  Vec2 position = content.rect().anchoredPosition();
  position[axis] += by;
  content.rect().SetAnchoredPosition(position);
}

Ref<SceneObject> Nearest(const SceneObject& content, int axis, float offset) {
  const auto distance = [&](const Ref<SceneObject>& page) {
    return std::abs(OffsetOf(*page, axis) - offset);
  };
  std::vector<Ref<SceneObject>> pages = content.children();
  // Hidden pages cannot be the nearest; if none is shown, the result is null.
  std::erase_if(pages, [](const Ref<SceneObject>& page) { return !page->activeSelf(); });
  return pages.empty() ? nullptr : std::ranges::min(pages, {}, distance);
}

Ref<SceneObject> Neighbour(const SceneObject& page, Towards side) {
  // Passes over hidden pages until it meets a shown one or there is no further child.
  for (int index = page.siblingIndex();;) {
    const Ref<SceneObject> next = page.parent()->child(index += static_cast<int>(side));
    if (!next || next->activeSelf()) return next;
  }
}

// Unlike Neighbour, this may give a hidden page.
Ref<SceneObject> Outermost(const SceneObject& content, Towards side) {
  return content.child(side == Towards::Start ? 0 : content.childCount() - 1);
}

void Extend(SceneObject& content, int axis, Towards side) {
  if (content.childCount() < 2) return;
  // The offset and places below must come from an up-to-date layout.
  ForceLayout(content);
  const Ref<SceneObject> staying = Outermost(content, side);
  const float offset = OffsetOf(*staying, axis);
  // Places belong to positions in the row, not to pages. With A, B, C at 0, 100, 200, extending
  // the end gives B, C, A at those places; C has moved from 200 to 100, so Place shifts the
  // content by 100 to keep C where it was seen.
  std::vector<Vec3> places;
  for (const Ref<SceneObject>& page : content.children()) places.push_back(page->rect().localPosition());

  if (side == Towards::End) {
    Outermost(content, Towards::Start)->SetAsLastSibling();
  } else {
    Outermost(content, Towards::End)->SetAsFirstSibling();
  }
  // For a row that no layout group arranges.
  for (int i = 0; i < content.childCount(); ++i) content.child(i)->rect().SetLocalPosition(places[i]);
  // A layout group may arrange the new order differently, so this has to run before Place
  // measures.
  ForceLayout(content);
  Place(*staying, axis, offset);
}

}  // namespace paging
