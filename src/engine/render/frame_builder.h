// Walks the scene and turns what is visible into a draw list.
#pragma once

#include "engine/ref.h"
#include "engine/render/painter.h"

namespace engine {

class SceneObject;

/// What a walk leaves for the next: the object whose box hid the whole frame, and with it all that was
/// painted before it. The next walk passes over all that lay beneath it unseen, screens covered by an opaque
/// screen above, and walks again in full should it no longer hide all.
struct FrameWalk {
  Ref<const SceneObject> hider;
};

/// `pixels` is the size of the picture that the root's rectangle is scaled to.
void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
                FrameWalk& last);
/// Walks all that is visible, whatever hid what in a frame before.
inline void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list) {
  FrameWalk fresh;
  BuildFrame(root, pixels, textures, list, fresh);
}

}  // namespace engine
