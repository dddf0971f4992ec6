// Compares the draw lists that two ways of building a frame give.
#pragma once

#include <algorithm>
#include <string>

#include "engine/render/draw_list.h"

/// Where two draw lists differ, or nothing when they are the same.
inline std::string DifferenceOf(const engine::DrawList& a, const engine::DrawList& b) {
  using Command = engine::DrawList::Command;
  using Piece = engine::DrawList::Piece;
  const auto sameCommand = [](const Command& x, const Command& y) {
    return x.kind == y.kind && x.clip == y.clip && x.texture == y.texture && x.firstIndex == y.firstIndex &&
           x.indexCount == y.indexCount;
  };
  const auto samePiece = [](const Piece& x, const Piece& y) {
    return x.key == y.key && x.look == y.look && x.reach == y.reach;
  };
  const auto sameVertex = [](const engine::DrawList::Vertex& x, const engine::DrawList::Vertex& y) {
    return x.position == y.position && x.color == y.color && x.uv == y.uv;
  };
  if (a.ground != b.ground) return "the ground";
  if (!std::ranges::equal(a.pieces, b.pieces, samePiece)) return "the pieces";
  if (!std::ranges::equal(a.commands, b.commands, sameCommand)) return "the commands";
  if (a.indices != b.indices) return "the indices";
  if (!std::ranges::equal(a.vertices, b.vertices, sameVertex)) return "the vertices";
  return "";
}
