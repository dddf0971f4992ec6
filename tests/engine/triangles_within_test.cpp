#include "engine/render/triangles_within.h"

#include <glm/common.hpp>
#include <gmock/gmock.h>

namespace {

using engine::DrawList;
using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr engine::PixelSize kFrame{100, 100};
constexpr engine::Pixel kRed{255, 0, 0, 255};

/// A draw list of one command, filled as the painter fills it: boxes of four corners and lone triangles.
struct Shapes {
  /// A box's corners go in as the painter lays them, round its edge, and its two triangles share a diagonal.
  void Box(Rect where, Rect uv = {{0, 0}, {1, 1}}, engine::Pixel color = kRed) {
    const int first = int(list.vertices.size());
    list.vertices.push_back({where.min, color, uv.min});
    list.vertices.push_back({{where.max.x, where.min.y}, color, {uv.max.x, uv.min.y}});
    list.vertices.push_back({where.max, color, uv.max});
    list.vertices.push_back({{where.min.x, where.max.y}, color, {uv.min.x, uv.max.y}});
    for (const int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(first + corner);
  }
  void Triangle(Vec2 a, Vec2 b, Vec2 c) {
    const int first = int(list.vertices.size());
    for (const Vec2& corner : {a, b, c}) list.vertices.push_back({corner, kRed, {0, 0}});
    for (const int corner : {0, 1, 2}) list.indices.push_back(first + corner);
  }
  engine::Within Within(Rect clip) {
    command = {DrawList::Command::Kind::Triangles, Rect{{0, 0}, kFrame}, 0, 0, int(list.indices.size())};
    return engine::TrianglesWithin(list, command, clip, kFrame);
  }
  /// The corners of each triangle handed over, as the driver reads them.
  std::vector<std::array<Vec2, 3>> Handed(const engine::Within& within) const {
    const int kept = within.high - within.low + 1;
    const auto at = [&](int index) {
      return index < kept ? list.vertices[size_t(within.low) + size_t(index)].position
                          : within.cut[size_t(index - kept)].position;
    };
    std::vector<std::array<Vec2, 3>> triangles;
    for (size_t i = 0; i + 2 < within.indices.size(); i += 3)
      triangles.push_back({at(within.indices[i]), at(within.indices[i + 1]), at(within.indices[i + 2])});
    return triangles;
  }

  DrawList list;
  DrawList::Command command;
};

TEST(TrianglesWithin, KnowsAnUprightBoxOfOneColourByItsTwoTriangles) {
  const Rect square{{10, 10}, {20, 20}};
  struct Case {
    const char* what;
    std::vector<int> six;
    bool box;
  };
  // Corners 0 to 3 go round the box from its upper left; 4 lies where 0 does, and 5 off its edges.
  const Case cases[] = {
      {"a diagonal shared", {0, 1, 2, 0, 2, 3}, true},
      {"the other diagonal", {0, 1, 3, 1, 2, 3}, true},
      {"one corner left out twice", {0, 1, 2, 1, 2, 0}, false},
      {"a corner that is no box's", {0, 1, 2, 0, 2, 5}, false},
      {"two vertices at one corner", {0, 1, 2, 4, 2, 3}, false},
  };
  for (const Case& each : cases) {
    Shapes shapes;
    shapes.Box(square);
    shapes.list.vertices.push_back(shapes.list.vertices[0]);
    shapes.list.vertices.push_back({{15, 12}, kRed, {0, 0}});
    EXPECT_EQ(engine::UprightBox(shapes.list, each.six).has_value(), each.box) << each.what;
  }
  Shapes shaded;
  shaded.Box(square);
  shaded.list.vertices[2].color = {0, 255, 0, 255};
  EXPECT_FALSE(engine::UprightBox(shaded.list, shaded.list.indices)) << "of two colours";
  Shapes turned;
  turned.Box(square);
  std::swap(turned.list.vertices[1].uv, turned.list.vertices[3].uv);
  EXPECT_FALSE(engine::UprightBox(turned.list, turned.list.indices)) << "its texture turned";
  Shapes flat;
  flat.Box({{10, 10}, {10, 20}});
  EXPECT_FALSE(engine::UprightBox(flat.list, flat.list.indices)) << "of no width";
  // Lower x with lower and upper y, then upper x with each.
  Shapes plain;
  plain.Box(square);
  EXPECT_THAT(*engine::UprightBox(plain.list, plain.list.indices), ElementsAre(0, 3, 1, 2));
}

TEST(TrianglesWithin, ACutBoxTakesItsTextureAlongAndKeepsTheEdgesThatStayToTheLastBit) {
  Shapes shapes;
  shapes.Box({{-30, 10}, {70, 30}}, {{0.1f, 0.15f}, {0.7f, 0.8f}});
  const std::array<int, 4> corners = *engine::UprightBox(shapes.list, shapes.list.indices);
  const std::array<DrawList::Vertex, 4> cut = engine::CutBox(shapes.list, corners, {{0, 10}, {50, 30}});
  EXPECT_EQ(cut[0].position, Vec2(0, 10));
  EXPECT_EQ(cut[3].position, Vec2(50, 30));
  EXPECT_FLOAT_EQ(cut[0].uv.x, 0.1f + 0.6f * 0.3f);
  EXPECT_FLOAT_EQ(cut[3].uv.x, 0.1f + 0.6f * 0.8f);
  // The edges along y stay where they were: their texture's coordinates are those handed in.
  EXPECT_EQ(cut[0].uv.y, 0.15f);
  EXPECT_EQ(cut[1].uv.y, 0.8f);
  EXPECT_EQ(cut[3].color, kRed);
}

TEST(TrianglesWithin, HandsOverOnlyTrianglesThatMayPaintWithinTheClip) {
  Shapes shapes;
  shapes.Triangle({-20, 10}, {-10, 10}, {-20, 20});  // Far from the clip, on either side.
  shapes.Triangle({80, 80}, {90, 80}, {80, 90});
  shapes.Triangle({10, 10}, {20, 10}, {30, 10});  // Of no area.
  shapes.Triangle({10, 10}, {20, 10}, {10, 20});
  shapes.Triangle({40.5f, 10}, {50, 10}, {40.5f, 20});  // Less than a pixel beyond.
  const engine::Within within = shapes.Within({{0, 0}, {40, 40}});
  EXPECT_THAT(shapes.Handed(within),
              ElementsAre(ElementsAre(Vec2(10, 10), Vec2(20, 10), Vec2(10, 20)),
                          ElementsAre(Vec2(40.5f, 10), Vec2(50, 10), Vec2(40.5f, 20))));
  // Counted from the first vertex that they use.
  EXPECT_EQ(within.low, 9);
  EXPECT_EQ(within.high, 14);
  EXPECT_THAT(within.cut, IsEmpty());
  EXPECT_EQ(within.pixels, 50);
  EXPECT_THAT(shapes.Within({{0, 0}, {5, 5}}).indices, IsEmpty());
}

TEST(TrianglesWithin, EveryBoxBeginsAPairOfTrianglesCountedFromTheFirst) {
  Shapes shapes;
  shapes.Triangle({10, 10}, {20, 10}, {10, 20});
  shapes.Box({{30, 30}, {40, 40}});
  shapes.Box({{50, 50}, {60, 60}});
  shapes.Triangle({10, 70}, {20, 70}, {10, 80});
  shapes.Box({{70, 70}, {80, 80}});
  const engine::Within within = shapes.Within({{0, 0}, {100, 100}});
  const std::vector<std::array<Vec2, 3>> handed = shapes.Handed(within);
  ASSERT_EQ(handed.size(), 10u);
  for (const size_t box : {2, 4, 8}) {
    EXPECT_EQ(handed[box][0], handed[box + 1][0]) << "triangle " << box;
    EXPECT_NE(handed[box][1], handed[box][2]) << "triangle " << box;
  }
  // What comes before a box that would begin at an odd place paints nothing.
  for (const size_t none : {1, 7}) {
    EXPECT_EQ(handed[none][0], handed[none][1]) << "triangle " << none;
    EXPECT_EQ(handed[none][0], handed[none][2]) << "triangle " << none;
  }
}

TEST(TrianglesWithin, ABoxPastAnEdgeOfTheFrameIsCutAtTheClipAndOneWithinItIsNot) {
  struct Case {
    const char* edge;
    Rect box;
    Rect kept;
  };
  const Rect clip{{10, 10}, {70, 70}};
  const Case cases[] = {
      {"left", {{-20, 20}, {30, 40}}, {{10, 20}, {30, 40}}},
      {"right", {{40, 20}, {120, 40}}, {{40, 20}, {70, 40}}},
      {"top", {{20, -5}, {40, 30}}, {{20, 10}, {40, 30}}},
      {"foot", {{20, 50}, {40, 101}}, {{20, 50}, {40, 70}}},
  };
  for (const Case& each : cases) {
    Shapes shapes;
    shapes.Triangle({20, 20}, {30, 20}, {20, 30});
    shapes.Box(each.box);
    const engine::Within within = shapes.Within(clip);
    const std::vector<std::array<Vec2, 3>> handed = shapes.Handed(within);
    ASSERT_EQ(within.cut.size(), 4u) << each.edge;
    ASSERT_EQ(handed.size(), 4u) << each.edge;
    // The corners of the box as it lies within the clip, and none of those it had.
    Rect covered{handed[2][0], handed[2][0]};
    for (const size_t triangle : {2, 3}) {
      for (const Vec2& corner : handed[triangle])
        covered = {glm::min(covered.min, corner), glm::max(covered.max, corner)};
    }
    EXPECT_EQ(covered, each.kept) << each.edge;
    EXPECT_EQ(within.high, 2) << each.edge << ": the box's own corners are not handed over";
    EXPECT_EQ(within.pixels, int64_t(50 + each.kept.width() * each.kept.height())) << each.edge;
  }
  // Past the clip but within the frame, it is handed over whole: cut, its tiles would round otherwise.
  Shapes within;
  within.Box({{0, 20}, {90, 40}});
  const engine::Within whole = within.Within(clip);
  EXPECT_THAT(whole.cut, IsEmpty());
  EXPECT_THAT(whole.indices, ElementsAre(0, 1, 2, 0, 2, 3));
  EXPECT_EQ(whole.pixels, 60 * 20);
}

}  // namespace
