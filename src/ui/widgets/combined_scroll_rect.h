// Scrollers that lie inside one of the other axis, and hand it the drags that start out across their own.
// The engine finds an enclosing scroller by itself; these name theirs, and can serve two at once.
//
//   <CombinedChildScrollRect name="list" at="fill" panelScrollRect="pages">
//     <VerticalLayout name="content" at="fill-top"><SizeFitter height="true"/></VerticalLayout>
//   </CombinedChildScrollRect>
#pragma once

#include "ui/widgets/panel_scroll_rect_center.h"

class CombinedChildScrollRect : public ScrollView {
 public:
  bool WantsDrag(Vec2 direction) const override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  OptionalRef<ScrollView> parentScroll;
  OptionalRef<PanelScrollRectCenter> panelScrollRect;

 private:
  void Forward(void (PointerHandler::*handle)(const PointerEvent&), const PointerEvent& event);

  bool isScrollSelf_ = false;

  TEMPLATE_FIELDS(CombinedChildScrollRect, ScrollView, parentScroll, panelScrollRect)
};

class CombinedPanelScrollRect : public PanelScrollRectCenter {
 public:
  bool WantsDrag(Vec2 direction) const override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  OptionalRef<ScrollView> parentScroll;

 private:
  bool isScrollSelf_ = false;

  TEMPLATE_FIELDS(CombinedPanelScrollRect, PanelScrollRectCenter, parentScroll)
};
