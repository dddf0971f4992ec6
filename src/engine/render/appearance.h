// What the components of one object, taken together, say about how it is drawn and hit.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class Graphic;
class VertexTint;

struct Appearance {
  static Appearance Of(const SceneObject& object) {
    Appearance appearance;
    for (const auto& component : object.ownedComponents()) {
      if (component->enabled()) component->Present(appearance);
    }
    return appearance;
  }

  const Graphic* graphic = nullptr;
  const VertexTint* vertexTint = nullptr;
  bool showGraphic = true;

  // The rest applies to its descendants as well.
  Color tint;
  float drawScale = 1;  ///< About its centre, and only to the eye.
  bool takesPointer = true;
  bool clipsToRect = false;
  bool clipsToGraphic = false;
};

}  // namespace engine
