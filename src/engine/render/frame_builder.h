// Walks the scene and turns what is visible into a draw list.
#pragma once

#include "engine/render/painter.h"

namespace engine {

class SceneObject;

/// `pixels` is the size of the picture that the root's rectangle is scaled to.
void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list);

}  // namespace engine
