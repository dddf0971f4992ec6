#include "engine/render/frame_builder.h"

#include <glm/common.hpp>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/appearance.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// What an object paints in each of its passes is a piece of the frame of its own.
enum class Pass : uint8_t { Graphic, Layer, Mask, MaskLayer, Masked };

uint64_t KeyOf(const SceneObject& object, Pass pass) {
  return reinterpret_cast<uintptr_t>(&object) * 8 + static_cast<uint64_t>(pass);
}

using Lifted = LiftedCanvases<Painter::Placement>;

/// What lies beneath the box that hid the whole frame in the frame before is cleared from the draw list
/// once that box is painted again, so the walk passes over it. Whether the box still hides all is known
/// once it is painted; if not, the frame is walked again in full.
struct Walk {
  Painter& painter;
  Beneath beneath;
  Lifted lifted;
  const SceneObject* hider = nullptr;  ///< The last object whose box hid the whole frame.
  int hidingsAtHider = 0;  ///< The painter's, as the walk reached the box that hid all in the frame before.

  /// Whether what was passed over would have been cleared all the same.
  bool Hidden() const {
    return !beneath.passing() || (beneath.reached() && painter.hidings() > hidingsAtHider);
  }
};

void PaintGraphic(Walk& walk, const SceneObject& object, Pass pass, const Graphic& graphic,
                  const Painter::Placement& placement) {
  // Shadows, outlines and long words reach beyond their rectangle.
  constexpr float kOverhang = 160;
  if (placement.toPixels.Bounds(placement.bounds.Grown(kOverhang)).Intersection(placement.clip).empty())
    return;
  Painter& painter = walk.painter;
  const int hidings = painter.hidings();
  painter.Place(placement);
  painter.BeginPiece(KeyOf(object, pass));
  Guarded("painting", [&] { graphic.Paint(painter); });
  painter.EndPiece();
  if (painter.hidings() != hidings) walk.hider = &object;
}

void Mark(Painter& painter, const SceneObject& object, Pass pass, const Rect& clip) {
  painter.BeginPiece(KeyOf(object, pass));
  pass == Pass::Masked ? painter.PopMasked(clip) : painter.PushLayer(clip);
  painter.EndPiece();
}

void PaintTree(Walk& walk, const SceneObject& object, const Painter::Placement& parent) {
  const Appearance look = Appearance::Of(object);
  if (walk.lifted.PutOff(object, look, parent)) return;
  Painter::Placement own{parent.toPixels * object.rect().ToParent(parent.bounds),
                         object.rect().BoundsWithin(parent.bounds),
                         parent.clip,
                         parent.tint * look.tint,
                         look.vertexTint,
                         parent.effectScale};
  if (own.tint.a <= 0 || !own.toPixels.Inverse()) return;
  if (look.drawScale != 1) {
    const float s = look.drawScale;
    if (s <= 0) return;
    own.toPixels = own.toPixels * Transform{{s, 0}, {0, s}, own.bounds.center() * (1 - s)};
    own.effectScale *= s;
  }
  if (walk.beneath.Reaches(object)) walk.hidingsAtHider = walk.painter.hidings();
  if (look.graphic && look.showGraphic) PaintGraphic(walk, object, Pass::Graphic, *look.graphic, own);

  const bool masked = look.clipsToGraphic && look.graphic;
  if (look.clipsToRect || masked) {
    const Rect area = own.toPixels.Bounds(own.bounds);
    own.clip = own.clip.Intersection({glm::round(area.min), glm::round(area.max)});
    if (own.clip.empty()) return;
  }
  if (masked) Mark(walk.painter, object, Pass::Layer, own.clip);
  object.VisitActiveChildren([&](const SceneObject& child) {
    if (!walk.beneath.Passes(child)) PaintTree(walk, child, own);
  });
  if (masked) {
    Mark(walk.painter, object, Pass::MaskLayer, own.clip);
    PaintGraphic(
        walk, object, Pass::Mask, *look.graphic,
        {.toPixels = own.toPixels, .bounds = own.bounds, .clip = own.clip, .effectScale = own.effectScale});
    Mark(walk.painter, object, Pass::Masked, own.clip);
  }
}

/// Whether the walk passed over only what was hidden.
bool Paint(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
           FrameWalk& last) {
  list.Clear();
  const float scale = float(pixels.x) / root.rect().width();
  Painter painter(list, textures, {{0, 0}, pixels}, scale);
  Walk walk{.painter = painter, .beneath = Beneath(last.hider.get())};
  PaintTree(walk, root, {.toPixels = {{scale, 0}, {0, -scale}, {0, pixels.y}}, .clip = {{0, 0}, pixels}});
  walk.lifted.WalkEach(
      [&](const SceneObject& canvas, const auto& parent) { PaintTree(walk, canvas, parent); });
  last.hider = walk.hider;
  return walk.Hidden();
}

}  // namespace

void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
                FrameWalk& last) {
  textures.Trim(Clock::RealTime());
  Painter::ForgetUnwantedDecodes();
  if (!Paint(root, pixels, textures, list, last)) {
    last.hider = nullptr;
    Paint(root, pixels, textures, list, last);
  }
  list.Cull({{0, 0}, pixels});
  list.Batch();
}

}  // namespace engine
