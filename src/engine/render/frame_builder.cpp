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

void PaintGraphic(Painter& painter, const SceneObject& object, Pass pass, const Graphic& graphic,
                  const Painter::Placement& placement) {
  // Shadows, outlines and long words reach beyond their rectangle.
  constexpr float kOverhang = 160;
  if (placement.toPixels.Bounds(placement.bounds.Grown(kOverhang)).Intersection(placement.clip).empty())
    return;
  painter.Place(placement);
  painter.BeginPiece(KeyOf(object, pass));
  Guarded("painting", [&] { graphic.Paint(painter); });
  painter.EndPiece();
}

void Mark(Painter& painter, const SceneObject& object, Pass pass, const Rect& clip) {
  painter.BeginPiece(KeyOf(object, pass));
  pass == Pass::Masked ? painter.PopMasked(clip) : painter.PushLayer(clip);
  painter.EndPiece();
}

using Lifted = LiftedCanvases<Painter::Placement>;

void PaintTree(Painter& painter, Lifted& lifted, const SceneObject& object,
               const Painter::Placement& parent) {
  const Appearance look = Appearance::Of(object);
  if (lifted.PutOff(object, look, parent)) return;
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
  if (look.graphic && look.showGraphic) PaintGraphic(painter, object, Pass::Graphic, *look.graphic, own);

  const bool masked = look.clipsToGraphic && look.graphic;
  if (look.clipsToRect || masked) {
    const Rect area = own.toPixels.Bounds(own.bounds);
    own.clip = own.clip.Intersection({glm::round(area.min), glm::round(area.max)});
    if (own.clip.empty()) return;
  }
  if (masked) Mark(painter, object, Pass::Layer, own.clip);
  for (const auto& child : object.ownedChildren()) {
    if (child->activeSelf()) PaintTree(painter, lifted, *child, own);
  }
  if (masked) {
    Mark(painter, object, Pass::MaskLayer, own.clip);
    PaintGraphic(
        painter, object, Pass::Mask, *look.graphic,
        {.toPixels = own.toPixels, .bounds = own.bounds, .clip = own.clip, .effectScale = own.effectScale});
    Mark(painter, object, Pass::Masked, own.clip);
  }
}

}  // namespace

void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list) {
  list.Clear();
  textures.Trim(Clock::RealTime());
  Painter::ForgetUnwantedDecodes();
  const float scale = float(pixels.x) / root.rect().width();
  Painter painter(list, textures, {{0, 0}, pixels}, scale);
  Lifted lifted;
  PaintTree(painter, lifted, root,
            {.toPixels = {{scale, 0}, {0, -scale}, {0, pixels.y}}, .clip = {{0, 0}, pixels}});
  lifted.WalkEach(
      [&](const SceneObject& canvas, const auto& parent) { PaintTree(painter, lifted, canvas, parent); });
  list.Cull();
  list.Batch();
}

}  // namespace engine
