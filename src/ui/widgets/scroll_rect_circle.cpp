/*
 * Moves one item from the far end to the end being neared whenever the view's position changes.
 * Nothing moves during a drag, or while ScrollRectChildCenter sets `isDraging` for a glide.
 */
#include "ui/widgets/scroll_rect_circle.h"

#include "ui/widgets/paging.h"

namespace {

constexpr int kFewestItems = 4;

}  // namespace

REGISTER_COMPONENT(ScrollRectCircle);

void ScrollRectCircle::Start() {
  Get<ScrollView>()->onValueChanged += Bind(this, &ScrollRectCircle::OnScrollValueChanged);
}

void ScrollRectCircle::OnScrollValueChanged(Vec2 position) {
  const ScrollView& scrollRect = *Get<ScrollView>();
  SceneObject& content = *scrollRect.content;
  const std::optional<int> axis = paging::AxisOf(scrollRect);
  if (!axis || isDraging || content.childCount() < kFewestItems) return;
  // In a view 400 long, a content of 700 falls short of 800 and is left alone.
  if (content.rect().size()[*axis] < 2 * scrollRect.view().rect().size()[*axis]) return;

  const bool low = position[*axis] < limitPosition.x;
  const bool high = position[*axis] > limitPosition.y;
  // The position grows as the content moves towards the negative on either axis.
  if (low || high) paging::Extend(content, *axis, paging::TravelOf(high ? -1 : 1, *axis));
}
