// Pictures drawn in a real window as the processor draws them: the boxes cut at the clip, a frame handed
// over in parts, what is kept beneath a veil, each change put on the window, the wait on the display's
// events, and a window on the display after an offscreen one.
#include "engine/render/window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include <glm/common.hpp>
#include <gmock/gmock.h>
#include <sanitizer/allocator_interface.h>

#include "engine/assets/picture_blocks.h"
#include "engine/render/processor_frame.h"
#include "engine/render/x11_event_wait.h"
// Last, for the macros of Xlib.
#include "support/x_server.h"

namespace {

using engine::Picture;
using engine::PixelSize;

/// Quads of a translucent picture of 64 × 64 texels, as a frame's triangles come to the driver: upright,
/// between pixels (none on a pixel's middle, where the window and the processor take the edge each from
/// another side), as large as the picture, stretched, shrunk, faded and tinted; and one turned.
engine::DrawList Pictures(PixelSize size) {
  engine::DrawList list;
  list.ground = engine::Pixel{0x30, 0x60, 0x90, 0xFF};
  const auto quad = [&](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Pixel color) {
    const int first = int(list.vertices.size());
    list.vertices.insert(list.vertices.end(),
                         {{a, color, {0, 0}}, {b, color, {1, 0}}, {c, color, {0, 1}}, {d, color, {1, 1}}});
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
  };
  const auto upright = [&](engine::Vec2 corner, engine::Vec2 size, engine::Pixel color) {
    quad(corner, corner + engine::Vec2(size.x, 0), corner + engine::Vec2(0, size.y), corner + size, color);
  };
  const engine::Pixel white{0xFF, 0xFF, 0xFF, 0xFF};
  upright({10.3f, 20.6f}, {64, 64}, white);
  upright({100.25f, 15.3f}, {200.6f, 180}, white);
  upright({20.4f, 250.2f}, {40, 40}, white);
  upright({150.7f, 260.1f}, {128, 96}, {0x80, 0x40, 0x20, 0x80});
  quad({300, 300}, {400, 320}, {280, 400}, {380, 420}, white);
  list.commands = {
      {engine::DrawList::Command::Kind::Triangles, {{0, 0}, size}, 1, 0, int(list.indices.size())}};
  list.commands.front().bounds = {{0, 0}, {420, 420}};
  return list;
}

/// A window on an X server of the test's own, which outlives it.
struct WindowTest : testing::Test {
  explicit WindowTest(bool sharesMemory = true) : server(24, "1280x1067", sharesMemory) {}
  void SetUp() override {
    ASSERT_FALSE(server.name().empty()) << "no X server started";
    setenv("DISPLAY", server.name().c_str(), 1);
    window.emplace(/*offscreen=*/false);
  }

  const XServer server;
  std::optional<engine::Window> window;
};

/// The same on a server that cannot map the game's memory.
struct WindowApartTest : WindowTest {
  WindowApartTest() : WindowTest(/*sharesMemory=*/false) {}
};

/// A page of 64 × 64 texels, each unlike its neighbours, premultiplied as the pages are: each pixel's colour
/// no more than its cover.
std::vector<engine::TextureChange> PatternPage() {
  Picture page = Pattern(PixelSize(64));
  for (int i = 0; i < 64 * 64; ++i) {
    engine::Pixel& pixel = page.pixels()[size_t(i)];
    pixel.a = uint8_t(128 + i % 128);
    for (uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = uint8_t(*channel * pixel.a / 255);
  }
  return {{engine::TextureChange::Kind::Create, 1, PixelSize(64), {}},
          {engine::TextureChange::Kind::Write, 1, PixelSize(0), page}};
}

/// How many pixels the window shows otherwise than the processor draws `list`, by more than the driver's
/// rounding, as many as there are where the processor cannot draw it.
int64_t UnlikeTheProcessor(engine::Window& window, const engine::DrawList& list, PixelSize size,
                           const std::vector<engine::TextureChange>& changes) {
  const Picture shown = window.Shown();
  engine::PagePictures pages;
  pages.Apply(changes);
  const std::optional<Picture> drawn = engine::DrawOnProcessor(list, size, pages);
  if (!drawn || shown.size() != drawn->size()) return int64_t(shown.pixels().size());
  int64_t beyond = 0;
  int most = 0;
  for (size_t i = 0; i < shown.pixels().size(); ++i) {
    const engine::Pixel &p = shown.pixels()[i], &q = drawn->pixels()[i];
    const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    beyond += worst > 3;
    most = std::max(most, worst);
  }
  if (beyond > 0) ADD_FAILURE() << "the most a channel differs by is " << most;
  return beyond;
}

TEST_F(WindowTest, DrawsPicturesInTheWindowAsTheProcessorDoes) {
  const PixelSize size = window->pixelSize();
  const std::vector<engine::TextureChange> changes = PatternPage();
  window->Apply(changes);
  const engine::DrawList list = Pictures(size);
  window->Present(list, size, {engine::Rect{{0, 0}, size}});
  EXPECT_EQ(UnlikeTheProcessor(*window, list, size, changes), 0);
}

/// Adds a quad of four corners, as the painter lays them: upper left, upper right, lower left, lower right,
/// each with its colour and texture coordinates, as two triangles of `order`, to the list's last command.
void AddQuad(engine::DrawList& list, const std::array<engine::Vec2, 4>& at,
             const std::array<engine::Pixel, 4>& colors, const std::array<engine::Vec2, 4>& uv,
             const std::array<int, 6>& order = {0, 1, 2, 1, 3, 2}) {
  const int first = int(list.vertices.size());
  for (size_t i = 0; i < 4; ++i) list.vertices.push_back({at[i], colors[i], uv[i]});
  for (const int corner : order) list.indices.push_back(first + corner);
  engine::DrawList::Command& command = list.commands.back();
  command.indexCount += int(order.size());
  for (const engine::Vec2& corner : at) {
    command.bounds = {glm::min(command.bounds.min, corner), glm::max(command.bounds.max, corner)};
  }
}

std::array<engine::Vec2, 4> Corners(engine::Vec2 min, engine::Vec2 max) {
  return {min, {max.x, min.y}, {min.x, max.y}, max};
}

void AddCommand(engine::DrawList& list, int texture, const engine::Rect& clip) {
  list.commands.push_back(
      {engine::DrawList::Command::Kind::Triangles, clip, texture, int(list.indices.size()), 0});
}

TEST_F(WindowTest, DrawsAPictureHeldInBlocksAsItsBlocksSayTexelForTexel) {
  ASSERT_TRUE(window->takesBlocks());
  // Every colour and alpha, clear and opaque among them.
  Picture picture = Pattern(PixelSize(64));
  for (int i = 0; i < 64 * 64; ++i) {
    engine::Pixel& pixel = picture.pixels()[size_t(i)];
    pixel.a = uint8_t(i % 3 == 0 ? 255 : i % 5 == 0 ? 0 : i * 7 % 256);
    for (uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = uint8_t(*channel * pixel.a / 255);
  }
  const engine::PictureBlocks blocks = engine::Packed(picture);
  const Picture texels = engine::Unpacked(blocks);
  window->Apply({{engine::TextureChange::Kind::Packed, 1, PixelSize(64), {}, blocks}});
  const PixelSize size = window->pixelSize();
  // Upright on whole pixels, each pixel's middle samples a texel's middle. Over black, the colours that the
  // driver took from the blocks show as they are; over white, their alpha too, but for the blend's rounding.
  for (const uint8_t ground : {0, 255}) {
    engine::DrawList list;
    list.ground = engine::Pixel{ground, ground, ground, 0xFF};
    AddCommand(list, 1, {{0, 0}, engine::Vec2(size)});
    const engine::Pixel white{0xFF, 0xFF, 0xFF, 0xFF};
    AddQuad(list, Corners({10, 20}, {74, 84}), {white, white, white, white}, Corners({0, 0}, {1, 1}));
    window->Present(list, size, {engine::Rect{{0, 0}, size}});
    const Picture shown = window->Shown();
    int most = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const engine::Pixel &texel = texels.at(x, y), &pixel = shown.at(10 + x, 20 + y);
        for (const auto channel : {&engine::Pixel::r, &engine::Pixel::g, &engine::Pixel::b}) {
          const int expected = std::min(255, texel.*channel + ground * (255 - texel.a) / 255);
          most = std::max(most, std::abs(pixel.*channel - expected));
        }
      }
    }
    EXPECT_LE(most, ground == 0 ? 0 : 1) << "over " << int(ground);
  }
}

TEST_F(WindowTest, CutsTheBoxesThatReachPastTheFrameAtTheClipAndDrawsWhatTheyDid) {
  const PixelSize size = window->pixelSize();
  const std::vector<engine::TextureChange> changes = PatternPage();
  window->Apply(changes);
  engine::DrawList list;
  list.ground = engine::Pixel{0x30, 0x60, 0x90, 0xFF};
  const engine::Pixel white{0xFF, 0xFF, 0xFF, 0xFF}, faded{0x80, 0x40, 0x20, 0x80};
  const std::array<engine::Pixel, 4> plain{white, white, white, white};
  const std::array<engine::Vec2, 4> upright = Corners({0, 0}, {1, 1});
  AddCommand(list, 1, {{0, 0}, size});
  // Past the window's left edge: a picture, one flipped both ways, with the other diagonal.
  AddQuad(list, Corners({-40.3f, 20.6f}, {60.3f, 84.6f}), plain, upright);
  AddQuad(list, Corners({-20.7f, 120.2f}, {70.4f, 200.9f}), plain, Corners({1, 1}, {0, 0}),
          {0, 1, 3, 0, 3, 2});
  // Past it too, but no box to cut: its colours run across it, its texture is turned on it, or it is a
  // two triangles that cover a half of their box twice and leave a quarter out.
  AddQuad(list, Corners({-30.2f, 220.3f}, {60.1f, 290.8f}), {white, faded, white, faded}, upright);
  AddQuad(list, Corners({-25.5f, 300.4f}, {45.6f, 380.3f}), plain, {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}});
  AddQuad(list, Corners({-30.5f, 400.4f}, {60.6f, 480.3f}), plain, upright, {0, 1, 2, 0, 1, 3});
  // Past a clip's left edge within the frame, which is not cut; past the frame's, wholly left of the clip.
  AddCommand(list, 1, {{150, 0}, {400, float(size.y)}});
  AddQuad(list, Corners({120.3f, 30.6f}, {300.7f, 150.2f}), plain, upright);
  AddQuad(list, Corners({-100.2f, 300.6f}, {140.7f, 340.3f}), plain, upright);
  // A plain box, translucent, cut at two edges of its clip.
  AddCommand(list, 0, {{0, 500}, {540, float(size.y)}});
  AddQuad(list, Corners({-20.2f, 480.5f}, {400.9f, 700.1f}), {faded, faded, faded, faded}, upright);
  // Past the frame's top, its right edge and its foot.
  const float right = float(size.x), foot = float(size.y);
  AddCommand(list, 1, {{0, 0}, size});
  AddQuad(list, Corners({100.3f, -20.6f}, {200.7f, 40.2f}), plain, upright);
  AddQuad(list, Corners({right - 40.3f, 600.6f}, {right + 20.7f, 650.2f}), plain, upright);
  AddQuad(list, Corners({100.3f, foot - 20.6f}, {200.7f, foot + 40.2f}), plain, upright);

  const engine::Rect whole{{0, 0}, size};
  // The first frames are drawn whole, however little changed, until the window has taken its size.
  window->Present(list, size, {whole});
  for (const auto& [damage, cut] : {std::pair{whole, 6}, {engine::Rect{{60, 0}, {300, 520}}, 4}}) {
    window->Present(list, size, {damage});
    EXPECT_EQ(window->drawn().cut, cut) << damage.min.x << ", " << damage.min.y;
    EXPECT_EQ(UnlikeTheProcessor(*window, list, size, changes), 0) << damage.min.x << ", " << damage.min.y;
  }
}

// The driver takes two triangles as a box only where they come in a pair, counted from the first of its
// call; a box that it does not take so it fills through its other way, which rounds otherwise.
TEST_F(WindowTest, DrawsBoxesAfterAnOddNumberOfTrianglesAsInACallOfTheirOwn) {
  const PixelSize size = window->pixelSize();
  const std::vector<engine::TextureChange> changes = PatternPage();
  window->Apply(changes);
  const engine::Pixel white{0xFF, 0xFF, 0xFF, 0xFF}, faded{0x80, 0x40, 0x20, 0x80};
  const std::array<engine::Pixel, 4> plain{white, white, white, white}, tint{faded, faded, faded, faded};
  const std::array<engine::Vec2, 4> upright = Corners({0, 0}, {1, 1});
  const auto rows = [&](const Picture& shown) {
    return std::vector<engine::Pixel>(shown.pixels().begin() + 280 * size.x,
                                      shown.pixels().begin() + 410 * size.x);
  };
  const engine::Rect whole{{0, 0}, size};
  // Far above the boxes, in tiles of the driver's own: a triangle, or one of no area.
  for (const engine::Vec2& corner : {engine::Vec2{60.5f, 60.5f}, engine::Vec2{60.5f, 20.5f}}) {
    engine::DrawList alone, after;
    alone.ground = after.ground = engine::Pixel{0x30, 0x60, 0x90, 0xFF};
    // Of another texture, which keeps the boxes to a call of their own.
    AddCommand(alone, 0, whole);
    AddCommand(after, 1, whole);
    for (engine::DrawList* list : {&alone, &after}) {
      AddQuad(*list, {engine::Vec2{20.5f, 20.5f}, {60.5f, 20.5f}, corner, corner}, plain, upright,
              {0, 1, 2, 0, 1, 2});
      list->indices.resize(list->indices.size() - 3);
      list->commands.back().indexCount -= 3;
    }
    AddCommand(alone, 1, whole);
    for (engine::DrawList* list : {&alone, &after}) {
      for (int i = 0; i < 5; ++i) {
        const float left = 20.3f + 70 * float(i);
        AddQuad(*list, Corners({left, 300.6f}, {left + 60.4f, 390.2f}), tint, upright);
      }
    }
    for (int i = 0; i < 2; ++i) window->Present(alone, size, {whole});
    const std::vector<engine::Pixel> expected = rows(window->Shown());
    for (int i = 0; i < 2; ++i) window->Present(after, size, {whole});
    EXPECT_TRUE(rows(window->Shown()) == expected) << corner.y;
  }
}

TEST_F(WindowTest, KeepsWhatTheWindowShowsBeneathAVeilUprightAndLaysItDownAsTheVeilLetsItThrough) {
  const PixelSize size = window->pixelSize();
  const std::vector<engine::TextureChange> changes = PatternPage();
  window->Apply(changes);
  engine::DrawList list = Pictures(size);
  constexpr uint64_t kBeneath = 7;
  list.painted = kBeneath;
  const engine::Rect whole{{0, 0}, size};
  for (int i = 0; i < 2; ++i) window->Present(list, size, {whole});
  // A veil over the whole frame comes over what the window shows: it is read from the window's rows, which
  // run up from its foot, in place of drawn.
  const engine::Pixel veil{0x10, 0x08, 0x30, 0x80};
  AddCommand(list, 0, whole);
  AddQuad(list, Corners(whole.min, whole.max), {veil, veil, veil, veil}, {});
  list.veil = engine::DrawList::Veil{1, veil, kBeneath, /*settled=*/true};
  list.painted = kBeneath + 1;
  for (int i = 0; i < 2; ++i) {
    window->Present(list, size, {whole});
    EXPECT_EQ(window->drawn().draws, 1) << "frame " << i;
    EXPECT_EQ(UnlikeTheProcessor(*window, list, size, changes), 0) << "frame " << i;
  }
}

TEST_F(WindowTest, OpensOnTheDisplayAfterAnOffscreenWindowHasClosed) {
  window.reset();
  {
    const engine::Window offscreen(/*offscreen=*/true);
  }
  window.emplace(/*offscreen=*/false);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  Window shown = 0;
  for (int tries = 0; tries < 100 && !shown; ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shown = TheWindow(display);
  }
  EXPECT_NE(shown, 0u);
  XCloseDisplay(display);
}

TEST_F(WindowApartTest, KeepsNoPixelsOfADamageLargerThanADragsOnceItIsShown) {
  const PixelSize size = window->pixelSize();
  const engine::DrawList list = Pictures(size);
  window->Present(list, size, {engine::Rect{{0, 0}, size}});
  window->Present(list, size, {engine::Rect{{10, 10}, {24, 24}}});
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  window->Present(list, size, {engine::Rect{{0, 0}, {200, 200}}});
  // Its 156 KiB stayed written until the next damage.
  EXPECT_LT(ptrdiff_t(__sanitizer_get_current_allocated_bytes() - before), ptrdiff_t(32 << 10));
}

/// A box of one colour on a ground.
engine::DrawList Box(PixelSize size, const engine::Rect& box, engine::Pixel color) {
  engine::DrawList list;
  list.ground = engine::Pixel{0x12, 0x34, 0x56, 0xFF};
  list.vertices = {{box.min, color, {0, 0}},
                   {{box.max.x, box.min.y}, color, {0, 0}},
                   {{box.min.x, box.max.y}, color, {0, 0}},
                   {box.max, color, {0, 0}}};
  list.indices = {0, 1, 2, 1, 3, 2};
  list.commands = {{engine::DrawList::Command::Kind::Triangles, {{0, 0}, size}, 0, 0, 6, box}};
  return list;
}

TEST_F(WindowTest, HandsAFrameOfManyBoxesOverInPartsThatKeepNoRoomForTheWholeAndDrawsItAsTheProcessorDoes) {
  const PixelSize size = window->pixelSize();
  const std::vector<engine::TextureChange> changes = PatternPage();
  window->Apply(changes);
  const engine::Rect whole{{0, 0}, size};
  // 1,500 boxes in one call, some 9,000 indices, as a board drawn whole holds most of its frame in one.
  engine::DrawList many;
  many.ground = engine::Pixel{0x30, 0x60, 0x90, 0xFF};
  AddCommand(many, 1, whole);
  const engine::Pixel faded{0x80, 0x40, 0x20, 0x80};
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 50; ++column) {
      const engine::Vec2 corner{10.3f + 10.2f * float(column), 20.6f + 10.4f * float(row)};
      AddQuad(many, Corners(corner, corner + engine::Vec2(9.6f, 9.2f)), {faded, faded, faded, faded},
              Corners({0, 0}, {1, 1}));
    }
  }
  const engine::DrawList few = Box(size, {{10.5f, 10.5f}, {30.5f, 30.5f}}, faded);
  for (int i = 0; i < 2; ++i) window->Present(few, size, {whole});
  // The suite runs under a sanitizer, whose allocator counts what SDL and the driver hold too.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  for (int i = 0; i < 2; ++i) window->Present(many, size, {whole});
  // What the driver keeps of the frame's tiles stays, some 0.3 MiB; handed over in one call, the queue and
  // the driver's copy of the draw kept some 0.85 MiB more.
  EXPECT_LT(ptrdiff_t(__sanitizer_get_current_allocated_bytes() - before), ptrdiff_t(512 << 10));
  EXPECT_EQ(UnlikeTheProcessor(*window, many, size, changes), 0);
}

/// How many pixels the X window shows otherwise than the window's last frame, once it has had time to.
int ShownUnlikeDrawn(Display* display, engine::Window& window) {
  const PixelSize size = window.pixelSize();
  const Picture drawn = window.Shown();
  int unlike = -1;
  for (int tries = 0; tries < 100 && unlike != 0; ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unlike = Unlike(ShownOnce(display, TheWindow(display), size, drawn), size, drawn);
  }
  return unlike;
}

TEST_F(WindowTest, PutsEveryChangeOnTheWindowThroughMemoryThatTheServerMaps) {
  const PixelSize size = window->pixelSize();
  const engine::Rect whole{{0, 0}, size};
  const engine::Rect cell{{20, 30}, {60, 70}}, band{{0, 100}, {float(size.x), 100 + 0.3f * float(size.y)}},
      low{{300, 800}, {340, 830}};
  const int64_t all = int64_t{size.x} * size.y;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  const engine::Pixel grey{0x80, 0x80, 0x80, 0xFF}, orange{0xFF, 0x40, 0, 0xFF}, green{0, 0xC0, 0x40, 0xFF};
  struct Frame {
    engine::Rect box, damage;
    engine::Pixel color;
    int64_t handedOver;
  };
  // One picture of the window serves every frame: each shows what it changed, wherever the one before
  // wrote, and a whole frame all of it.
  for (const Frame& frame :
       {Frame{cell, whole, grey, all}, Frame{cell, whole, grey, all}, Frame{cell, cell, orange, 40 * 40},
        Frame{band, band, green, int64_t(band.width() * band.height())}, Frame{low, low, orange, 40 * 30},
        Frame{band, whole, grey, all}, Frame{cell, cell, green, 40 * 40}}) {
    window->Present(Box(size, frame.box, frame.color), size, {frame.damage});
    EXPECT_EQ(window->drawn().shown, frame.handedOver)
        << frame.damage.width() << " x " << frame.damage.height();
    // Read back by the renderer as it reads, upright.
    EXPECT_EQ(window->Shown().at(int(frame.box.min.x) + 1, int(frame.box.min.y) + 1), frame.color);
    EXPECT_EQ(ShownUnlikeDrawn(display, *window), 0) << frame.box.width() << " x " << frame.box.height();
  }
  XCloseDisplay(display);
}

TEST_F(WindowApartTest, PutsASmallChangeOnTheWindowAsAnImageAndALargeOneByAWholeSwap) {
  const PixelSize size = window->pixelSize();
  const engine::Rect whole{{0, 0}, size};
  const engine::Rect cell{{20, 30}, {60, 70}}, band{{0, 100}, {float(size.x), 100 + 0.3f * float(size.y)}};
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  // The first frames are drawn whole, however little changed, until the window has taken its size.
  for (int i = 0; i < 2; ++i) window->Present(Box(size, cell, {0x80, 0x80, 0x80, 0xFF}), size, {whole});
  for (const auto& [changed, handedOver] :
       {std::pair{cell, int64_t{40 * 40}}, {band, int64_t{size.x} * size.y}}) {
    window->Present(Box(size, changed, {0x80, 0x80, 0x80, 0xFF}), size, {whole});
    window->Present(Box(size, changed, {0xFF, 0x40, 0, 0xFF}), size, {changed});
    EXPECT_EQ(window->drawn().shown, handedOver) << changed.width() << " x " << changed.height();
    // Either way, the window shows what was drawn.
    ASSERT_EQ(window->Shown().at(int(changed.min.x) + 1, int(changed.min.y) + 1),
              (engine::Pixel{0xFF, 0x40, 0, 0xFF}));
    EXPECT_EQ(ShownUnlikeDrawn(display, *window), 0) << changed.width() << " x " << changed.height();
  }
  XCloseDisplay(display);
}

/// The seconds that a wait on the display takes, with `meanwhile` done on another thread after 50 ms, or
/// nothing; and whether it said that something came.
std::pair<double, bool> SecondsWaited(engine::XEventWait& wait, double seconds,
                                      const std::function<void()>& meanwhile = {}) {
  const auto start = std::chrono::steady_clock::now();
  std::thread other([&] {
    if (!meanwhile) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    meanwhile();
  });
  const bool came = wait.Wait(seconds);
  other.join();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), came};
}

TEST_F(WindowTest, WaitsOnTheDisplayUntilItSendsSomethingAWakeComesOrItsTimeIsUp) {
  // On a connection of the test's own, which hears the pointer move over a window of its own as SDL's
  // hears it over the game's.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 100, 100, 0, 0, 0);
  XSelectInput(display, own, PointerMotionMask | StructureNotifyMask);
  XMapRaised(display, own);
  for (XEvent event{}; event.type != MapNotify;) XNextEvent(display, &event);
  const std::unique_ptr<engine::XEventWait> wait = engine::XEventWait::On(display);
  // The pointer is moved through a connection of its own: a move made on the waiting connection from
  // another thread could read the answer into that connection's queue while it waits on the socket.
  Display* mover = XOpenDisplay(nullptr);
  ASSERT_TRUE(mover);
  const auto move = [&](int x) {
    XWarpPointer(mover, None, own, 0, 0, 0, 0, x, 40);
    XFlush(mover);
  };
  const auto takeAll = [&] {
    for (XEvent event; XPending(display) > 0;) XNextEvent(display, &event);
  };
  if (!wait) ADD_FAILURE() << "no wait on the display";
  if (!wait) return XCloseDisplay(mover), XCloseDisplay(display), void();

  const auto [idle, idleCame] = SecondsWaited(*wait, 0.3);
  EXPECT_GE(idle, 0.25) << "with nothing to end it";
  EXPECT_FALSE(idleCame);
  for (const auto& [what, meanwhile] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"woken while it waits", engine::XEventWait::Wake}, {"the pointer moved", [&] { move(30); }}}) {
    const auto [seconds, came] = SecondsWaited(*wait, 5, meanwhile);
    EXPECT_LT(seconds, 2) << what;
    EXPECT_TRUE(came) << what;
    takeAll();
  }
  engine::XEventWait::Wake();
  EXPECT_LT(SecondsWaited(*wait, 5).first, 1) << "woken before it began";
  // A wait for an answer reads what came before it into the queue, and leaves the socket empty.
  move(50);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XSync(display, False);
  EXPECT_GT(XEventsQueued(display, QueuedAlready), 0);
  EXPECT_LT(SecondsWaited(*wait, 5).first, 1) << "with the pointer's move read already";
  takeAll();
  EXPECT_GE(SecondsWaited(*wait, 0.3).first, 0.25) << "once all is taken";
  XCloseDisplay(mover);
  XCloseDisplay(display);
}

}  // namespace
