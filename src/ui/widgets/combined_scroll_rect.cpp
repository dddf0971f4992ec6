/*
 * Lets nested scrollers share a drag. When it begins, a scroller decides by its direction whether
 * to scroll itself or to pass the drag outwards, and OnDrag and OnEndDrag keep to that choice. An
 * outer scroller of these kinds then decides in the same way, so a drag can travel outwards
 * through several levels.
 */
#include "ui/widgets/combined_scroll_rect.h"

namespace {

/// To all the handlers on the scroller's object, so that its companions hear of the drag as well.
void SendTo(const Ref<Component>& scroller, void (PointerHandler::*handle)(const PointerEvent&),
            const PointerEvent& event) {
  if (!scroller) return;
  // Gathered before the first call, since a handler that adds or removes components would
  // otherwise disturb the loop over them.
  std::vector<PointerHandler*> handlers;
  for (const auto& component : scroller->object().ownedComponents()) {
    auto* handler = dynamic_cast<PointerHandler*>(component.get());
    if (handler && component->activeAndEnabled()) handlers.push_back(handler);
  }
  for (PointerHandler* handler : handlers) (handler->*handle)(event);
}

}  // namespace

REGISTER_COMPONENT(CombinedChildScrollRect);
REGISTER_COMPONENT(CombinedPanelScrollRect);

bool CombinedChildScrollRect::WantsDrag(Vec2 direction) const {
  // With an outer scroller set, drags in every direction are wanted, because only a drag received
  // here can be passed on.
  return parentScroll || panelScrollRect || ScrollView::WantsDrag(direction);
}

void CombinedChildScrollRect::OnBeginDrag(const PointerEvent& event) {
  // Decided once, from the whole way since the press. If it changed with the finger's path, one
  // scroller could miss the end of its drag and another get an end without a beginning.
  isScrollSelf_ = paging::MovesAlong(*this, event.position - event.pressPosition);
  isScrollSelf_ ? ScrollView::OnBeginDrag(event) : Forward(&PointerHandler::OnBeginDrag, event);
}

void CombinedChildScrollRect::OnDrag(const PointerEvent& event) {
  isScrollSelf_ ? ScrollView::OnDrag(event) : Forward(&PointerHandler::OnDrag, event);
}

void CombinedChildScrollRect::OnEndDrag(const PointerEvent& event) {
  isScrollSelf_ ? ScrollView::OnEndDrag(event) : Forward(&PointerHandler::OnEndDrag, event);
}

void CombinedChildScrollRect::Forward(void (PointerHandler::*handle)(const PointerEvent&),
                                      const PointerEvent& event) {
  SendTo(panelScrollRect, handle, event);
  SendTo(parentScroll, handle, event);
}

bool CombinedPanelScrollRect::WantsDrag(Vec2 direction) const {
  return parentScroll || PanelScrollRectCenter::WantsDrag(direction);
}

void CombinedPanelScrollRect::OnBeginDrag(const PointerEvent& event) {
  // Without a parent, a drag that is not along the panel's own direction has no effect, as SendTo
  // ignores an empty reference.
  isScrollSelf_ = paging::MovesAlong(*this, event.position - event.pressPosition);
  isScrollSelf_ ? PanelScrollRectCenter::OnBeginDrag(event)
                : SendTo(parentScroll, &PointerHandler::OnBeginDrag, event);
}

void CombinedPanelScrollRect::OnDrag(const PointerEvent& event) {
  isScrollSelf_ ? PanelScrollRectCenter::OnDrag(event) : SendTo(parentScroll, &PointerHandler::OnDrag, event);
}

void CombinedPanelScrollRect::OnEndDrag(const PointerEvent& event) {
  isScrollSelf_ ? PanelScrollRectCenter::OnEndDrag(event)
                : SendTo(parentScroll, &PointerHandler::OnEndDrag, event);
}
