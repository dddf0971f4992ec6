/*
 * Checks how a draw list joins its commands, and which areas must be painted again between two
 * frames. For the joining, quads carry their number in the vertex colour, and a simple painter
 * lists for each pixel the quads that cover it, in order; these lists must be the same before and
 * after Batch. For the damage, two lists of pieces in paint order are compared, and the resulting
 * rectangles are checked one by one. In both, what is painted later lies over what came earlier,
 * so order matters as much as place.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <functional>
#include <random>
#include <span>

#include <glm/common.hpp>
#include <gmock/gmock.h>

#include "engine/render/damage.h"

namespace {

using engine::DrawList;
using engine::Rect;
using engine::Vec2;
using Kind = DrawList::Command::Kind;

constexpr int kSide = 128;
constexpr Rect kWhole{{0, 0}, {kSide, kSide}};

/// Builds a list as the painter does: a quad of one texture and clip after another, its vertex colour
/// naming it, and a command only where the texture or the clip changes.
struct Quads {
  void Add(int texture, Rect where, Rect clip = kWhole) {
    const int first = static_cast<int>(list.vertices.size());
    // The number has to fit the one byte that carries it: from the 257th quad on, two quads would
    // share a number and Painted could not tell them apart.
    const auto id = static_cast<uint8_t>(count++);
    for (const Vec2& corner :
         {where.min, Vec2(where.max.x, where.min.y), where.max, Vec2(where.min.x, where.max.y)})
      list.vertices.push_back({corner, {id, 0, 0, 255}, {0, 0}});
    auto* last = list.commands.empty() ? nullptr : &list.commands.back();
    // A layer's command in the last place starts a new one too, so no quad is counted to a layer.
    if (!last || last->kind != Kind::Triangles || last->texture != texture || last->clip != clip)
      last = &list.commands.emplace_back(
          DrawList::Command{Kind::Triangles, clip, texture, int(list.indices.size())});
    // Two triangles share the diagonal from corner 0 to corner 2. Painted relies on this: six
    // indices a quad, the lowest of them being corner 0.
    for (const int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
    last->indexCount += 6;
    last->bounds = {glm::min(last->bounds.min, where.min), glm::max(last->bounds.max, where.max)};
  }
  void Layer(Kind kind) { list.commands.push_back({kind, kWhole}); }

  /// For each pixel, the quads that paint it, in the order they are drawn.
  std::vector<std::vector<int>> Painted() const {
    std::vector<std::vector<int>> pixels(kSide * kSide);
    for (const DrawList::Command& command : list.commands) {
      for (int i = command.firstIndex; i < command.firstIndex + command.indexCount; i += 6) {
        // Batch may move and renumber the vertices, so a quad is found anew by its lowest index.
        // The opposite corner is two further on, which holds as long as a quad's four vertices
        // stay together and in order.
        const int first = *std::min_element(&list.indices[i], &list.indices[i] + 6);
        const Rect where{list.vertices[first].position, list.vertices[first + 2].position};
        const Rect seen = where.Intersection(command.clip);
        for (int y = 0; y < kSide; ++y) {
          for (int x = 0; x < kSide; ++x) {
            // Asked at the pixel's middle, so that with whole coordinates no point falls on an
            // edge: a quad from 0 to 10 covers pixels 0 to 9.
            if (seen.Contains(Vec2(x, y) + 0.5f))
              pixels[y * kSide + x].push_back(list.vertices[first].color.r);
          }
        }
      }
    }
    return pixels;
  }
  std::vector<int> Textures() const {
    std::vector<int> textures;
    // A layer's command is listed as well, as texture 0: hence {1, 2, 0, 1} below.
    for (const auto& command : list.commands) textures.push_back(command.texture);
    return textures;
  }

  DrawList list;
  int count = 0;
};

TEST(DrawListTest, TrianglesJoinEarlierOnesOfTheirTextureOnlyPastWhatTheyDoNotOverlap) {
  // Left ends at 10 and right begins at 20, so a quad at right may move ahead of one at left.
  // Across runs from 5 to 25 and touches both, so nothing may pass it.
  const Rect left{{0, 0}, {10, 10}}, right{{20, 0}, {30, 10}}, across{{5, 0}, {25, 10}};
  const Rect top{{0, 0}, {64, 32}};
  struct Case {
    const char* what;
    std::function<void(Quads&)> paint;
    std::vector<int> textures;
  } cases[] = {
      {"a cell and its number, twice",
       [&](Quads& q) { q.Add(1, left), q.Add(2, left), q.Add(1, right), q.Add(2, right); },
       {1, 2}},
      {"a picture over both cells",
       [&](Quads& q) { q.Add(1, left), q.Add(2, across), q.Add(1, right); },
       {1, 2, 1}},
      {"another clip", [&](Quads& q) { q.Add(1, left), q.Add(2, right), q.Add(1, right, top); }, {1, 2, 1}},
      {"a layer between",
       [&](Quads& q) { q.Add(1, left), q.Add(2, right), q.Layer(Kind::PushLayer), q.Add(1, right); },
       {1, 2, 0, 1}},
      {"a gap of clipped triangles",
       [&](Quads& q) { q.Add(1, left), q.Add(2, left, {{40, 40}, {50, 50}}), q.Add(1, right); },
       {1, 2}},
  };
  for (const Case& c : cases) {
    Quads quads;
    c.paint(quads);
    // Taken first, since Batch changes the list in place.
    const auto before = quads.Painted();
    quads.list.Batch();
    EXPECT_EQ(quads.Textures(), c.textures) << c.what;
    EXPECT_EQ(quads.Painted(), before) << c.what;
  }
}

TEST(DrawListTest, ManyQuadsPaintEveryPixelInTheSameOrderWithFewerSwitches) {
  std::mt19937 random(7);
  // The highest corner is 116 and the largest size 12, so no quad reaches past the 128 pixels that
  // Painted looks at.
  const auto coordinate = [&] { return float(std::uniform_int_distribution(0, kSide - 12)(random)); };
  Quads quads;
  for (int i = 0; i < 250; ++i) {
    const Vec2 corner(coordinate(), coordinate());
    const Vec2 size(std::uniform_int_distribution(1, 12)(random),
                    std::uniform_int_distribution(1, 12)(random));
    const Rect clip = random() % 5 == 0 ? Rect{{0, 0}, {kSide / 2, kSide}} : kWhole;
    quads.Add(static_cast<int>(random() % 4), {corner, corner + size}, clip);
    // Layers follow the 100th and the 200th quad, so the joining has to stop at each of them.
    if (i % 100 == 99) quads.Layer(i == 99 ? Kind::PushLayer : Kind::PopMasked);
  }
  const auto before = quads.Painted();
  const size_t commands = quads.list.commands.size();
  quads.list.Batch();

  EXPECT_EQ(quads.Painted(), before);
  EXPECT_LT(quads.list.commands.size(), commands / 2);
  for (const DrawList::Command& command : quads.list.commands) {
    if (command.kind != Kind::Triangles) continue;
    // Each command's vertices are its own, so the renderer is handed only those.
    const auto indices = std::span(quads.list.indices).subspan(command.firstIndex, command.indexCount);
    const auto [low, high] = std::ranges::minmax(indices);
    // A quad has 6 indices and 4 vertices: a command of 60 indices must span exactly 40 vertices
    // in a row, with none of another command between them.
    EXPECT_EQ(high - low + 1, command.indexCount / 6 * 4);
  }
}

TEST(DrawListTest, TheDamageIsAroundWhatCameWentChangedOrChangedPlaces) {
  using Piece = DrawList::Piece;
  // Damage to two of a, b and c comes as one rectangle around both, such as {0, 0} to {50, 10} for
  // a and c. The far one lies apart and keeps a rectangle of its own.
  const Rect a{{0, 0}, {10, 10}}, b{{20, 0}, {30, 10}}, c{{40, 0}, {50, 10}}, far{{400, 300}, {410, 310}};
  const Rect none;
  // Each piece is written as its key, its look and its bounds. Where pieces change places,
  // painting one of them again is enough: with a and b swapped, the damage is b alone.
  const std::vector<Piece> before{{1, 7, a}, {2, 7, b}, {3, 7, c}, {5, 7, far}};
  const struct {
    const char* what;
    std::vector<Piece> now;
    std::vector<Rect> damage;
  } cases[] = {
      {"the same", before, {}},
      {"one changes its look", {{1, 7, a}, {2, 8, b}, {3, 7, c}, {5, 7, far}}, {b}},
      {"one moves", {{1, 7, a}, {2, 7, c}, {3, 7, c}, {5, 7, far}}, {b.Union(c)}},
      {"one goes", {{1, 7, a}, {3, 7, c}, {5, 7, far}}, {b}},
      {"one comes", {{1, 7, a}, {2, 7, b}, {4, 7, a}, {3, 7, c}, {5, 7, far}}, {a}},
      {"one goes to the back", {{3, 7, c}, {1, 7, a}, {2, 7, b}, {5, 7, far}}, {c}},
      {"two swap", {{2, 7, b}, {1, 7, a}, {3, 7, c}, {5, 7, far}}, {b}},
      {"one paints nothing now", {{1, 7, a}, {2, 7, none}, {3, 7, c}, {5, 7, far}}, {b}},
      {"a key twice", {{1, 7, a}, {2, 7, b}, {2, 7, b}, {3, 7, c}, {5, 7, far}}, {b}},
      {"one comes and one far off changes",
       {{1, 7, a}, {2, 7, b}, {4, 7, a}, {3, 7, c}, {5, 8, far}},
       {far, a}},
      {"one comes and the first changes",
       {{1, 8, a}, {4, 7, far}, {2, 7, b}, {3, 7, c}, {5, 7, far}},
       {a, far}},
      {"two far apart change", {{1, 8, a}, {2, 7, b}, {3, 7, c}, {5, 8, far}}, {a, far}},
      {"two near each other change", {{1, 8, a}, {2, 7, b}, {3, 8, c}, {5, 7, far}}, {a.Union(c)}},
  };
  // The rectangles are compared in order too, so {far, a} would not pass for {a, far}.
  for (const auto& [what, now, damage] : cases) EXPECT_EQ(engine::Damage(before, now), damage) << what;
  EXPECT_EQ(engine::Damage({}, before), (std::vector{a.Union(c), far})) << "the first frame";
  // Pieces in the same order that paint alike paint the same pixels, whatever their keys.
  const std::vector<Piece> twice{{1, 7, a}, {1, 7, a}, {2, 7, far}};
  EXPECT_EQ(engine::Damage(twice, twice), std::vector<Rect>{}) << "a key twice, as before";
  EXPECT_EQ(engine::Damage(twice, std::vector<Piece>{{1, 7, a}, {1, 8, a}, {2, 7, far}}), std::vector{a})
      << "one of them changes";
}

TEST(DrawListTest, WhatAStillBoxHidesIsLeftOutOfTheDamageBeneathIt) {
  using Piece = DrawList::Piece;
  // A row that moves beneath a box that hides the middle of the row's lower part, and a text over the box.
  const Rect row{{0, 0}, {100, 50}}, moved{{0, 20}, {100, 70}}, box{{0, 40}, {100, 80}},
      hides{{10, 42}, {90, 80}}, text{{20, 50}, {40, 60}};
  // The row's old and new bounds together are {0, 0} to {100, 70}. The box hides x from 10 to 90
  // below y 42, which leaves a strip down to 42 and one at each side from 42 to 70.
  const std::vector<Piece> before{{1, 7, row}, {2, 7, box, hides}, {3, 7, text}};
  const std::vector<Piece> beneath{{1, 8, moved}, {2, 7, box, hides}, {3, 7, text}};
  // Above it as wide as the damage, and beside it.
  EXPECT_EQ(engine::DamageBeneath(before, beneath, 1),
            (std::vector<Rect>{{{0, 0}, {100, 42}}, {{0, 42}, {10, 70}}, {{90, 42}, {100, 70}}}));
  // Where it, or what is painted over it, no longer looks as it did, or where it cannot be told apart, all.
  const std::pair<const char*, std::vector<Piece>> changes[] = {
      {"the text over it changes", {{1, 8, moved}, {2, 7, box, hides}, {3, 8, text}}},
      {"it moves", {{1, 8, moved}, {2, 7, box.Moved({0, 1}), hides.Moved({0, 1})}, {3, 7, text}}},
      {"its key comes twice", {{1, 8, moved}, {2, 7, box, hides}, {2, 7, text}}},
      {"it hides nothing", {{1, 8, moved}, {2, 7, box}, {3, 7, text}}},
  };
  // The row moves in each of these lists, so there is damage to compare in all of them.
  for (const auto& [what, now] : changes)
    EXPECT_EQ(engine::DamageBeneath(before, now, 1), engine::Damage(before, now)) << what;
}

}  // namespace
