// Makes the scroll view of its object endless: near either end, it brings the item from the other end over.
// It takes four items or more, in a content at least twice as long as the view.
//
//   <ScrollView name="wheel" size="400 300"><ScrollRectCircle/>
//     <VerticalLayout name="content" at="fill-top"><SizeFitter height="true"/></VerticalLayout>
//   </ScrollView>
#pragma once

#include "engine/prelude.h"

class ScrollRectCircle : public Component, public PointerHandler {
 public:
  ScrollRectCircle() : PointerHandler({PointerAction::BeginDrag, PointerAction::EndDrag}) {}

  void OnBeginDrag(const PointerEvent& event) override { isDraging = true; }
  void OnEndDrag(const PointerEvent& event) override { isDraging = false; }

  /// The lower and the upper normalised position beyond which an item moves.
  Vec2 limitPosition{0.2f, 0.8f};
  /// While it is set, no item moves.
  bool isDraging = false;

 protected:
  void Start() override;
  void OnDisable() override { isDraging = false; }

 private:
  void OnScrollValueChanged(Vec2 position);

  TEMPLATE_FIELDS(ScrollRectCircle, Component, limitPosition)
};
