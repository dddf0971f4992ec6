// Walks the scene and turns what is visible into a draw list.
#pragma once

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
    Lifeline object;  ///< Whose it is: a new object at the same address is another.
    bool repeatable;  ///< Whether its walk did only what the next would do alike.
    size_t first, last;
    Painter::Placement parent;
    Painter::Carried carried;
  };
  struct Painted {
    PaintedSteps steps;
    /// Of each object with children, in the order walked; an object knows where its own lies.
    std::vector<Span> spans;
    uint64_t changes = 0;  ///< `SceneObject::Changes()` as the walk began.
    uint64_t regionChanges = 0;
    PixelSize pixels{0};
    bool repeatable = false;  ///< Whether the texture regions that it used stayed where they were.
  };

  /// Gives back the pages of the walks' room beyond what the last walk took: the next walk notes as much
  /// in the other (`IdleMemory::ReturnRoom`).
  void ReturnRoom();

  Ref<const SceneObject> hider;
  Painted last, next;
  /// Whether it notes what it painted for the next walk. Only one that is kept from frame to frame does:
  /// where each object's span lies is noted on the object, for one walk.
  bool notes = true;
};

/// `pixels` is the size of the picture that the root's rectangle is scaled to.
void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
                FrameWalk& last);
/// Walks all that is visible, whatever hid what in a frame before.
inline void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list) {
  FrameWalk fresh{.notes = false};
  BuildFrame(root, pixels, textures, list, fresh);
}

}  // namespace engine
