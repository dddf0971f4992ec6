#include "engine/render/frame_builder.h"

#include <glm/common.hpp>

#include "engine/clock.h"
#include "engine/idle_memory.h"
#include "engine/log.h"
#include "engine/render/appearance.h"
#include "engine/render/picture_levels.h"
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
  /// What the last frame painted, when its subtrees may be painted again as they were.
  const FrameWalk::Painted* last = nullptr;
  FrameWalk::Painted& now;
  bool notes = true;
  /// How many times the walk passed over, put off or reached what it will not pass over, put off or
  /// reach alike in another frame, or a graphic failed to paint.
  int irregularSteps = 0;
  const SceneObject* hider = nullptr;  ///< The last object whose box hid the whole frame.
  int hidingsAtHider = 0;  ///< The painter's, as the walk reached the box that hid all in the frame before.

  /// Changes wherever the walk of a subtree did what a walk of it in the next frame might not do alike.
  int Irregular() const { return painter.hidings() + painter.unsettled() + irregularSteps; }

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
  bool painted = false;
  Guarded("painting", [&] {
    graphic.Paint(painter);
    painted = true;
  });
  walk.irregularSteps += !painted;
  painter.EndPiece();
  if (painter.hidings() != hidings) walk.hider = &object;
}

void Mark(Painter& painter, const SceneObject& object, Pass pass, const Rect& clip) {
  painter.BeginPiece(KeyOf(object, pass));
  pass == Pass::Masked ? painter.PopMasked(clip) : painter.PushLayer(clip);
  painter.EndPiece();
}

void PaintTree(Walk& walk, const SceneObject& object, const Painter::Placement& parent);

/// Ends the sheet that an object began, however its painting ends.
struct SheetEnd {
  Painter& painter;
  bool began;
  SheetEnd(Painter& ends, bool begun) : painter(ends), began(begun) {}
  SheetEnd(const SheetEnd&) = delete;
  SheetEnd& operator=(const SheetEnd&) = delete;
  ~SheetEnd() {
    if (began) painter.EndSheet();
  }
};

/// Whether the walk will most likely take the steps that `object`'s subtree took in the frame before, which
/// reads none of its components, rather than paint it.
bool Repeats(const Walk& walk, const SceneObject& object) {
  return walk.notes && walk.last && !object.ownedChildren().empty() &&
         object.changedAt() <= walk.last->changes;
}

void PaintObject(Walk& walk, const SceneObject& object, const Painter::Placement& parent) {
  const Appearance look = Appearance::Of(object);
  if (walk.lifted.PutOff(object, look, parent)) {
    ++walk.irregularSteps;
    return;
  }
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
  // A subtree that moves as one is placed on whole pixels, so that its sheet, moved, looks as painted.
  const Transform& at = own.toPixels;
  const bool sheet = look.movesAsOne && at.x.y == 0 && at.y.x == 0 &&
                     walk.painter.BeginSheet(glm::round(at.origin), own.clip);
  if (sheet) own.toPixels.origin = glm::round(at.origin);
  const SheetEnd sheetEnd{walk.painter, sheet};
  if (walk.beneath.Reaches(object)) {
    walk.hidingsAtHider = walk.painter.hidings();
    ++walk.irregularSteps;
  }
  if (look.graphic && look.showGraphic) PaintGraphic(walk, object, Pass::Graphic, *look.graphic, own);

  const bool masked = look.clipsToGraphic && look.graphic;
  if (look.clipsToRect || masked) {
    const Rect area = own.toPixels.Bounds(own.bounds);
    own.clip = own.clip.Intersection({glm::round(area.min), glm::round(area.max)});
    if (own.clip.empty()) return;
  }
  if (masked) Mark(walk.painter, object, Pass::Layer, own.clip);
  object.VisitActiveChildren(
      [&](const SceneObject& child) {
        if (walk.beneath.Passes(child)) {
          ++walk.irregularSteps;
        } else {
          PaintTree(walk, child, own);
        }
      },
      [&](const SceneObject& child) { return !Repeats(walk, child); });
  if (masked) {
    Mark(walk.painter, object, Pass::MaskLayer, own.clip);
    PaintGraphic(
        walk, object, Pass::Mask, *look.graphic,
        {.toPixels = own.toPixels, .bounds = own.bounds, .clip = own.clip, .effectScale = own.effectScale});
    Mark(walk.painter, object, Pass::Masked, own.clip);
  }
}

/// An object without children is painted anew: it would cost as much to look up what it painted before.
void PaintTree(Walk& walk, const SceneObject& object, const Painter::Placement& parent) {
  if (!walk.notes || object.ownedChildren().empty()) return PaintObject(walk, object, parent);
  const Painter::Carried carried = walk.painter.carried();
  // A parent's vertex tint shades its own graphic alone, so the span keeps no pointer to it.
  Painter::Placement within = parent;
  within.vertexTint = nullptr;
  const size_t first = walk.now.steps.steps.size();
  std::vector<FrameWalk::Span>& spans = walk.now.spans;
  // A sheet's pieces are taken as they are painted, not from the steps of the frame before.
  if (const FrameWalk::Painted* last = walk.last; last && !walk.painter.inSheet() &&
                                                  object.paintedSpan() < last->spans.size() &&
                                                  object.changedAt() <= last->changes) {
    const FrameWalk::Span& before = last->spans[object.paintedSpan()];
    if (before.object == object.lifeline() && before.repeatable && before.parent == within &&
        before.carried == carried) {
      walk.painter.Repeat(last->steps, before.first, before.last);
      object.SetPaintedSpan(static_cast<uint32_t>(spans.size()));
      spans.push_back({object.lifeline(), true, first, walk.now.steps.steps.size(), within, carried});
      return;
    }
  }
  const size_t at = spans.size();
  spans.push_back({object.lifeline(), false, first, first, within, carried});
  const int irregular = walk.Irregular();
  PaintObject(walk, object, parent);
  object.SetPaintedSpan(static_cast<uint32_t>(at));
  spans[at].last = walk.now.steps.steps.size();
  spans[at].repeatable = walk.Irregular() == irregular;
}

/// Whether the walk passed over only what was hidden.
bool Paint(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
           FrameWalk& last) {
  list.Clear();
  const float scale = float(pixels.x) / root.rect().width();
  Painter painter(list, textures, {{0, 0}, pixels}, scale);
  FrameWalk::Painted& now = last.next;
  now.steps.Clear();
  now.spans.clear();
  now.changes = SceneObject::Changes();
  now.pixels = pixels;
  const uint64_t regionChanges = textures.regionChanges();
  // A canvas lifted above its place is walked twice, and only the second walk is in its place.
  const bool repeats = last.notes && last.last.repeatable && last.last.pixels == pixels &&
                       last.last.regionChanges == regionChanges && !textures.moving() && Canvas::live() == 0;
  if (last.notes) painter.Record(now.steps);
  Walk walk{.painter = painter,
            .beneath = Beneath(last.hider.get()),
            .last = repeats ? &last.last : nullptr,
            .now = now,
            .notes = last.notes};
  PaintTree(walk, root, {.toPixels = {{scale, 0}, {0, -scale}, {0, pixels.y}}, .clip = {{0, 0}, pixels}});
  walk.lifted.WalkEach(
      [&](const SceneObject& canvas, const auto& parent) { PaintTree(walk, canvas, parent); });
  last.hider = walk.hider;
  now.regionChanges = textures.regionChanges();
  now.repeatable = now.regionChanges == regionChanges && !textures.moving();
  return walk.Hidden();
}

}  // namespace

void BuildFrame(const SceneObject& root, PixelSize pixels, TextureCache& textures, DrawList& list,
                FrameWalk& last) {
  textures.Trim(Clock::RealTime());
  ForgetUnwantedDecodes();
  if (!Paint(root, pixels, textures, list, last)) {
    last.hider = nullptr;
    Paint(root, pixels, textures, list, last);
  }
  std::swap(last.last, last.next);
  list.Cull({{0, 0}, pixels});
  list.Batch();
}

void FrameWalk::ReturnRoom() {
  // What the other walk holds is not read again: the next walk clears it first.
  next.steps.Clear();
  next.spans.clear();
  for (Painted* each : {&last, &next}) {
    each->steps.ReturnRoom(last.steps);
    IdleMemory::ReturnRoom(each->spans, last.spans.size());
  }
}

}  // namespace engine
