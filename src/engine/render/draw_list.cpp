#include "engine/render/draw_list.h"

#include <algorithm>
#include <span>
#include <utility>

#include <glm/common.hpp>

namespace engine {
namespace {

/// How many commands back a run of triangles looks for one to join.
constexpr size_t kLookBack = 64;

/// What a command may paint. A pixel on an edge that two share is painted by one of them only, but the
/// margin keeps that argument out of the question.
Rect Reach(const DrawList::Command& command) { return command.bounds.Grown(1).Intersection(command.clip); }

bool Overlap(const Rect& a, const Rect& b) { return !a.empty() && !b.empty() && !a.Intersection(b).empty(); }

Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace

void DrawList::Batch() {
  // Each group is a command of the result: the commands it gathers, chained through `next` in order,
  // and a rectangle around all that they paint.
  struct Group {
    size_t first, last;
    Rect reach;
  };
  std::vector<Group> groups;
  std::vector<size_t> next(commands.size(), SIZE_MAX);
  size_t floor = 0;  // Nothing moves across the start or the end of a layer.
  const auto join = [&](size_t i, const Rect& reach) {
    const Command& command = commands[i];
    const size_t stop = std::max(floor, groups.size() > kLookBack ? groups.size() - kLookBack : 0);
    for (size_t g = groups.size(); g-- > stop;) {
      Group& group = groups[g];
      const Command& head = commands[group.first];
      if (head.texture == command.texture && head.clip == command.clip) {
        next[std::exchange(group.last, i)] = i;
        group.reach = Union(group.reach, reach);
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
    const Rect reach = Reach(commands[i]);
    if (commands[i].kind == Command::Kind::Triangles && join(i, reach)) continue;
    groups.push_back({i, i, reach});
    if (commands[i].kind != Command::Kind::Triangles) floor = groups.size();
  }
  if (groups.size() == commands.size()) return;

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
      for (const int index : span) ownIndices.push_back(index + shift);
      out.bounds = Union(out.bounds, part.bounds);
    }
    out.indexCount = static_cast<int>(ownIndices.size()) - out.firstIndex;
  }
  vertices.swap(ownVertices);
  indices.swap(ownIndices);
  commands.swap(joined);
}

}  // namespace engine
