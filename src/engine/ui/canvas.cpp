/*
 * Passes on its sorting order, and can withdraw the pointer but not grant it.
 */
#include "engine/ui/canvas.h"

#include "engine/render/appearance.h"

namespace engine {

void Canvas::Present(Appearance& appearance) const {
  appearance.sortingOrder = sortingOrder_;
  appearance.takesPointer &= takesPointer_;
}

}  // namespace engine
