#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "engine/idle_memory.h"
#include "engine/render/damage.h"

namespace engine {
namespace {

/// How many commands back a run of triangles looks for one to join.
constexpr size_t kLookBack = 64;

/// What a command may paint. A pixel on an edge that two share is painted by one of them only, but the
/// margin keeps that argument out of the question.
Rect Reach(const DrawList::Command& command) { return command.bounds.Grown(1).Intersection(command.clip); }

/// The whole pixels that a command may paint.
Rect Painted(const DrawList::Command& command) {
  return PixelsWithin(command.bounds, /*surely=*/false).Intersection(command.clip);
}

bool Overlap(const Rect& a, const Rect& b) { return !a.empty() && !b.empty() && !a.Intersection(b).empty(); }

}  // namespace

float Area(const Rect& rect) { return rect.empty() ? 0 : rect.width() * rect.height(); }

std::array<Rect, 4> Rests(const Rect& pixels, const Rect& frame) {
  return {frame.Intersection({frame.min, {pixels.min.x, frame.max.y}}),
          frame.Intersection({{pixels.max.x, frame.min.y}, frame.max}),
          frame.Intersection({{pixels.min.x, frame.min.y}, {pixels.max.x, pixels.min.y}}),
          frame.Intersection({{pixels.min.x, pixels.max.y}, {pixels.max.x, frame.max.y}})};
}

std::vector<Rect> Outside(std::span<const Rect> holes, const Rect& frame) {
  std::vector<Rect> within;
  std::vector<float> rows{frame.min.y, frame.max.y};
  for (const Rect& hole : holes) {
    const Rect part = hole.Intersection(frame);
    if (part.empty()) continue;
    within.push_back(part);
    rows.insert(rows.end(), {part.min.y, part.max.y});
  }
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<Rect> rests;
  std::vector<std::pair<float, float>> crossing;
  for (size_t band = 0; band + 1 < rows.size(); ++band) {
    const float top = rows[band], bottom = rows[band + 1];
    crossing.clear();
    for (const Rect& hole : within) {
      if (hole.min.y <= top && hole.max.y >= bottom) crossing.emplace_back(hole.min.x, hole.max.x);
    }
    std::ranges::sort(crossing);
    const auto leave = [&](float left, float right) {
      if (right <= left) return;
      const auto above = std::ranges::find_if(rests, [&](const Rect& rest) {
        return rest.max.y == top && rest.min.x == left && rest.max.x == right;
      });
      if (above != rests.end()) {
        above->max.y = bottom;
      } else {
        rests.push_back({{left, top}, {right, bottom}});
      }
    };
    float from = frame.min.x;
    for (const auto& [left, right] : crossing) {
      leave(from, left);
      from = std::max(from, right);
    }
    leave(from, frame.max.x);
  }
  return rests;
}

float DrawList::Turned::Hidden() const {
  return Area(pixels[0]) + Area(pixels[1]) - Area(pixels[0].Intersection(pixels[1]));
}

Rect PixelsWithin(const Rect& area, bool surely) {
  const float margin = (surely ? 1.0f : -1.0f) / 256;
  return {glm::ceil(area.min - 0.5f + margin), glm::floor(area.max - 0.5f - margin) + 1.0f};
}

void DrawList::Cull(const Rect& frame) {
  // A veil that comes over a screen that the list before showed whole, and nothing over it, has settled too.
  painted = HashOf(pieces);
  paintedSizes_ = {vertices.size(), indices.size(), commands.size()};
  if (veil) veil->settled = lastBeneath_ == veil->beneath || lastPainted_ == veil->beneath;
  lastBeneath_ = veil ? std::optional(veil->beneath) : std::nullopt;
  lastPainted_ = painted;
  // Only what is drawn outside a mask's layers, as the covers are.
  std::vector<bool> inLayer(commands.size(), false);
  for (size_t i = 0, depth = 0; i < commands.size(); ++i) {
    if (commands[i].kind == Command::Kind::PushLayer) ++depth;
    if (commands[i].kind == Command::Kind::PopMasked) depth -= 2;
    inLayer[i] = depth > 0 || commands[i].kind != Command::Kind::Triangles;
  }
  const auto inSheet = [&](size_t i) { return sheet && i >= sheet->first && i < sheet->end; };
  if (sheet) sheet->area = {};
  for (const Cover& cover : covers) {
    const Rect& hides = cover.pixels;
    if (inSheet(cover.command) && Area(hides) > Area(sheet->area)) sheet->area = hides;
    const size_t over = veil && veil->settled && cover.command > veil->command ? veil->command : 0;
    for (size_t i = over; i < std::min(cover.command, commands.size()); ++i) {
      Command& command = commands[i];
      if (inLayer[i] || command.indexCount == 0) continue;
      // What the sheet draws is kept whole, whatever is painted over it.
      if (inSheet(i) && !inSheet(cover.command)) continue;
      Rect& clip = command.clip;
      const Rect reach = Painted(command);
      if (reach.empty() || reach.Intersection(hides) == reach) {
        command.indexCount = 0;
        command.bounds = {Vec2(INFINITY), Vec2(-INFINITY)};
        continue;
      }
      // Where the cover reaches across what the command may paint, what it leaves of that is a rectangle,
      // and the clip may leave out the rest of its side: the command paints nothing there.
      const bool acrossX = hides.min.x <= reach.min.x && hides.max.x >= reach.max.x;
      const bool acrossY = hides.min.y <= reach.min.y && hides.max.y >= reach.max.y;
      for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? acrossY : acrossX) || hides.max[axis] <= reach.min[axis] ||
            hides.min[axis] >= reach.max[axis])
          continue;
        if (hides.min[axis] <= reach.min[axis]) {
          clip.min[axis] = hides.max[axis];
        } else if (hides.max[axis] >= reach.max[axis]) {
          clip.max[axis] = hides.min[axis];
        }
      }
    }
  }
  if (sheet && sheet->area.empty() && !ReachedBeneath(sheet->clip, 0, sheet->first))
    sheet->area = sheet->clip;
  TakeGround(frame);
  TakeGroundOverVeil(frame);
}

void DrawList::TakeGround(const Rect& frame) {
  // The largest box of one colour that nothing beneath it reaches into and that leaves nothing of the
  // frame that other covers do not hide, as two countries' grounds side by side do: laid down by the clear
  // in its place, its colour shows where it showed, and the ground it replaces showed nowhere.
  const Cover* best = nullptr;
  for (const Cover& cover : covers) {
    if ((!best || Area(cover.pixels) > Area(best->pixels)) && IsGround(cover, frame)) best = &cover;
  }
  if (!best) return;
  ground = best->color;
  const auto leaveOut = [&](const Cover& cover) {
    Command& own = commands[cover.command];
    own.firstIndex += kBoxIndices;
    own.indexCount -= kBoxIndices;
  };
  leaveOut(*best);
  // Another box of that colour with nothing beneath it, as the other country's ground while the two take
  // one colour between them, would lay down what the clear laid: it is left out too.
  const auto inSheet = [&](const Cover& cover) {
    return sheet && cover.command >= sheet->first && cover.command < sheet->end;
  };
  for (const Cover& cover : covers) {
    if (cover.color == ground && !inSheet(cover) && LiesOnGround(cover)) leaveOut(cover);
  }
}

bool DrawList::LiesOnGround(const Cover& cover) const {
  const Rect reach = BoxReach(cover);
  if (reach.empty()) return false;
  // A command's bounds may still reach around a box that the clear lays down in its place, so what they
  // overlap is looked at triangle by triangle.
  const auto reachesInto = [&](const Command& beneath) {
    for (int i = beneath.firstIndex; i < beneath.firstIndex + beneath.indexCount; i += 3) {
      Rect triangle{Vec2(INFINITY), Vec2(-INFINITY)};
      for (const int index : std::span(indices).subspan(i, 3))
        triangle = {glm::min(triangle.min, vertices[index].position),
                    glm::max(triangle.max, vertices[index].position)};
      if (Overlap(PixelsWithin(triangle, /*surely=*/false).Intersection(beneath.clip), reach)) return true;
    }
    return false;
  };
  for (size_t i = 0; i < cover.command; ++i) {
    const Command& beneath = commands[i];
    if (beneath.kind != Command::Kind::Triangles
            ? Overlap(beneath.clip, reach)
            : beneath.indexCount > 0 && Overlap(Painted(beneath), reach) && reachesInto(beneath))
      return false;
  }
  return true;
}

Rect DrawList::BoxReach(const Cover& cover) const {
  if (!cover.color || cover.command >= commands.size()) return {};
  const Command& own = commands[cover.command];
  if (own.indexCount < kBoxIndices || own.firstIndex != cover.firstIndex) return {};
  Rect box{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const int index : std::span(indices).subspan(own.firstIndex, kBoxIndices))
    box = {glm::min(box.min, vertices[index].position), glm::max(box.max, vertices[index].position)};
  return PixelsWithin(box, /*surely=*/false).Intersection(own.clip);
}

bool DrawList::ReachedBeneath(const Rect& reach, size_t from, size_t to) const {
  for (size_t i = from; i < to; ++i) {
    const Command& beneath = commands[i];
    if (beneath.kind != Command::Kind::Triangles) {
      if (Overlap(beneath.clip, reach)) return true;
    } else if (beneath.indexCount > 0 && Overlap(Painted(beneath), reach)) {
      return true;
    }
  }
  return false;
}

bool DrawList::IsGround(const Cover& cover, const Rect& frame) const {
  const Rect reach = BoxReach(cover);
  if (reach.empty() || ReachedBeneath(reach, 0, cover.command)) return false;
  const std::array<Rect, 4> rests = Rests(cover.pixels, frame);
  // Beneath the veil, what is kept must hold what it leaves.
  const size_t within = veil && veil->settled && cover.command < veil->command ? veil->command : SIZE_MAX;
  return std::ranges::all_of(rests, [&](const Rect& rest) {
    return rest.empty() || std::ranges::any_of(covers, [&](const Cover& other) {
             return &other != &cover && other.command < within && rest.Intersection(other.pixels) == rest;
           });
  });
}

void DrawList::TakeGroundOverVeil(const Rect& frame) {
  if (!veil || !veil->settled) return;
  // Where the kept copy lies over the veil's colour, within the veil's clip, as the box leaves it, the two
  // hide the frame between them, and the clear may lay down whichever is larger: with the box's colour,
  // its pixels show what they showed, and the rest shows the kept copy over the veil's colour as before.
  const Command& own = commands[veil->command];
  const Rect through = own.indexCount > 0 ? own.clip.Intersection(frame) : Rect{};
  // What the box would draw, as what is painted over it narrows it, against the veil's colour beneath the
  // kept copy.
  float spared = Area(through);
  for (const Cover& cover : covers) {
    if (cover.command <= veil->command) continue;
    const Rect reach = BoxReach(cover);
    if (Area(reach) <= spared || Overlap(through, reach) ||
        ReachedBeneath(reach, veil->command + 1, cover.command))
      continue;
    const std::array<Rect, 4> rests = Rests(cover.pixels, frame);
    if (std::ranges::all_of(
            rests, [&](const Rect& rest) { return rest.empty() || rest.Intersection(through) == rest; })) {
      veil->ground = Veil::Ground{cover.command, *cover.color};
      spared = Area(reach);
    }
  }
}

void DrawList::Batch() {
  // Each group is a command of the result: the commands it gathers, chained through `next` in order,
  // and a rectangle around all that they paint.
  struct Group {
    size_t first, last;
    Rect reach;
  };
  std::vector<Group> groups;
  std::vector<size_t> next(commands.size(), SIZE_MAX);
  size_t floor = 0;  // Nothing moves across the start or the end of a layer, nor across the veil.
  size_t veilGroup = SIZE_MAX, groundGroup = SIZE_MAX, turnedGroup = SIZE_MAX;
  // Nor across the start or the end of the sheet.
  size_t sheetFirst = SIZE_MAX, sheetEnd = SIZE_MAX;
  const auto join = [&](size_t i, const Rect& reach) {
    const Command& command = commands[i];
    const size_t stop = std::max(floor, groups.size() > kLookBack ? groups.size() - kLookBack : 0);
    for (size_t g = groups.size(); g-- > stop;) {
      Group& group = groups[g];
      const Command& head = commands[group.first];
      if (head.texture == command.texture && head.clip == command.clip) {
        next[std::exchange(group.last, i)] = i;
        group.reach = group.reach.Union(reach);
        return true;
      }
      if (Overlap(group.reach, reach)) {
        // The group's parts may lie around the new triangles without touching them.
        for (size_t part = group.first; part != SIZE_MAX; part = next[part]) {
          if (Overlap(Reach(commands[part]), reach)) return false;
        }
      }
    }
    return false;
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    if (sheet && (i == sheet->first || i == sheet->end)) {
      floor = groups.size();
      (i == sheet->first ? sheetFirst : sheetEnd) = groups.size();
    }
    const Rect reach = Reach(commands[i]);
    const bool veils = veil && veil->command == i;
    if (commands[i].kind == Command::Kind::Triangles && !veils && join(i, reach)) continue;
    groups.push_back({i, i, reach});
    if (commands[i].kind != Command::Kind::Triangles || veils) floor = groups.size();
    if (veils) veilGroup = groups.size() - 1;
    if (veil && veil->ground && veil->ground->command == i) groundGroup = groups.size() - 1;
    if (turned && turned->command == i) turnedGroup = groups.size() - 1;
  }
  if (groups.size() == commands.size()) return;
  if (sheet) {
    sheet->first = sheetFirst;
    sheet->end = sheetEnd == SIZE_MAX ? groups.size() : sheetEnd;
  }
  if (veil) veil->command = veilGroup;
  // The box's triangles begin its command only where that command begins a group.
  if (veil && veil->ground) {
    veil->ground->command = groundGroup;
    if (groundGroup == SIZE_MAX) veil->ground.reset();
  }
  // Joined to triangles before it, the picture no longer begins its command.
  if (turned) {
    turned->command = turnedGroup;
    if (turnedGroup == SIZE_MAX) turned.reset();
  }

  std::vector<Vertex>& ownVertices = spareVertices_;
  std::vector<int>& ownIndices = spareIndices_;
  std::vector<Command>& joined = spareCommands_;
  ownVertices.clear();
  ownIndices.clear();
  joined.clear();
  for (const Group& group : groups) {
    Command& out = joined.emplace_back(commands[group.first]);
    out.firstIndex = static_cast<int>(ownIndices.size());
    for (size_t i = group.first; i != SIZE_MAX; i = next[i]) {
      const Command& part = commands[i];
      if (part.indexCount == 0) continue;
      const auto span = std::span(indices).subspan(part.firstIndex, part.indexCount);
      const auto [low, high] = std::ranges::minmax(span);
      const int shift = static_cast<int>(ownVertices.size()) - low;
      ownVertices.insert(ownVertices.end(), vertices.begin() + low, vertices.begin() + high + 1);
      // Sized once and filled in one pass, as the painter's repeats are.
      const size_t at = ownIndices.size();
      ownIndices.resize(at + span.size());
      std::ranges::transform(span, ownIndices.begin() + ptrdiff_t(at),
                             [shift](int index) { return index + shift; });
      out.bounds = out.bounds.Union(part.bounds);
    }
    out.indexCount = static_cast<int>(ownIndices.size()) - out.firstIndex;
  }
  vertices.swap(ownVertices);
  indices.swap(ownIndices);
  commands.swap(joined);
}

void DrawList::ReturnRoom() {
  IdleMemory::ReturnRoom(pieces), IdleMemory::ReturnRoom(covers);
  if (sheet) IdleMemory::ReturnRoom(sheet->pieces);
  // The list and the spare that `Batch` reorders it into take turns, and each holds a frame as painted
  // before the two are swapped. What the spares hold now is not read again: the next `Batch` fills them
  // afresh.
  spareVertices_.clear(), spareIndices_.clear(), spareCommands_.clear();
  const auto [paintedVertices, paintedIndices, paintedCommands] = paintedSizes_;
  for (std::vector<Vertex>* each : {&vertices, &spareVertices_})
    IdleMemory::ReturnRoom(*each, std::max(paintedVertices, vertices.size()));
  for (std::vector<int>* each : {&indices, &spareIndices_})
    IdleMemory::ReturnRoom(*each, std::max(paintedIndices, indices.size()));
  for (std::vector<Command>* each : {&commands, &spareCommands_})
    IdleMemory::ReturnRoom(*each, std::max(paintedCommands, commands.size()));
}

}  // namespace engine
