// Lifts its subtree out of the order of the tree: it is drawn and hit above the rest of the scene, and above
// every canvas of a lower sorting order.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
 public:
  Canvas() { ++live_; }
  ~Canvas() override { --live_; }
  /// How many there are, in the scene or on their way out of it: a walk that passes over a subtree unseen
  /// may do so only while none of them lifts a part of it above the rest.
  static int live() { return live_; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { SetVisibly(sortingOrder_, order); }
  void Present(Appearance& appearance) const override;
  bool takesPointer() const { return takesPointer_; }
  void SetTakesPointer(bool takes) { SetVisibly(takesPointer_, takes); }

 private:
  int sortingOrder_ = 0;
  bool takesPointer_ = true;
  static inline int live_ = 0;
};

}  // namespace engine
