/*
 * Arms a load while a drag holds the list past the threshold, and starts it on release. A load
 * that has started blocks others until PageLoadComplete.
 */
#include "ui/widgets/scroll_rect_paged.h"

REGISTER_COMPONENT(ScrollRectPaged);

void ScrollRectPaged::SetActions(Action nextPageAction, Callback<bool> onDragAction) {
  SendMessageGetList = std::move(nextPageAction);
  ScrollOnDragAction = std::move(onDragAction);
}

void ScrollRectPaged::SendMessageGetNextPage() {
  isInRefreshing_ = true;
  SendMessageGetList();
}

void ScrollRectPaged::OnEndDrag(const PointerEvent& event) {
  ScrollView::OnEndDrag(event);
  ScrollOnDragAction(false);
  // The exchange disarms in either case, so no pull carries over to the next drag.
  if (std::exchange(isRef_, false) && !isInRefreshing_) SendMessageGetNextPage();
}

void ScrollRectPaged::OnCreate() { onValueChanged += Bind(this, &ScrollRectPaged::ScrollValueChanged); }

void ScrollRectPaged::ScrollValueChanged(Vec2 position) {
  if (!dragging() || isInRefreshing_) return;
  const auto list = object().GetInChildren<engine::SizeFitter>();
  if (!list) return;
  const float height = list->rect().height();
  // With a height of 800 and a threshold of -100, position -0.15 gives -120 and arms the load.
  isRef_ = refreshThreshold > 0 ? (position.y - 1) * height > refreshThreshold
                                : position.y * height < refreshThreshold;
  ScrollOnDragAction(isRef_);
}
