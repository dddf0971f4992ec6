// Walks the scene and turns what is visible into a draw list.
#pragma once

#include <unordered_map>

#include "engine/ref.h"
#include "engine/render/painter.h"

namespace engine {

class SceneObject;

/// What a walk leaves for the next: the object whose box hid the whole frame, and with it all that was
/// painted before it. The next walk passes over all that lay beneath it unseen, screens covered by an opaque
/// screen above, and walks again in full should it no longer hide all. And what the walk painted: the next
/// walk paints a subtree that nothing has changed since, placed as it was, as it was painted then, without
/// walking it.
struct FrameWalk {
  /// Where in what was painted a subtree lies, and what it was painted within.
  struct Span {
    uint64_t walk;  ///< Which walk painted it.
    size_t first, last;
    Painter::Placement parent;
    Painter::Carried carried;
  };
  struct Painted {
    PaintedSteps steps;
    uint64_t walk = 0;
    uint64_t changes = 0;  ///< `SceneObject::Changes()` as the walk began.
    uint64_t regionChanges = 0;
    PixelSize pixels{0};
    bool repeatable = false;  ///< Whether the texture regions that it used stayed where they were.
  };

  Ref<const SceneObject> hider;
  Painted last, next;
  /// Of each object with children, where the latest walk that painted it did: only one that the last walk
  /// painted may be painted again as it was.
  std::unordered_map<const SceneObject*, Span> spans;
  uint64_t walks = 0;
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
