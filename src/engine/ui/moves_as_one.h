// Has its object's subtree move as one while it moves (`Appearance::movesAsOne`), as a scroll view's
// content does while it scrolls.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class MovesAsOne : public Component {
 public:
  void Present(Appearance& appearance) const override;
  bool moving() const { return moving_; }
  /// At rest, the subtree is drawn where it lies, between pixels as it may be.
  void SetMoving(bool moving) { SetVisibly(moving_, moving); }

 private:
  bool moving_ = false;
};

}  // namespace engine
