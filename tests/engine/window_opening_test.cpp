// The window opened beside the start, and its first frame handed to the X server before the window is
// there, and shown on the window once it is.
#include "engine/render/window_opening.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/render/processor_frame.h"
#include "engine/render/window.h"
#include "engine/render/x11_held_frame.h"
// Last, for the macros of Xlib.
#include "support/x_server.h"

namespace {

using engine::Picture;
using engine::PixelSize;

constexpr unsigned long kBackground = 0x123456;

struct XHeldFrameTest : testing::Test {
  /// A connection of the held frame's own to an X server of the test's, with a screen of that depth.
  void Open(int depth) {
    server.emplace(depth);
    ASSERT_FALSE(server->name().empty()) << "no X server started";
    setenv("DISPLAY", server->name().c_str(), 1);
    post = engine::XHeldFrame::Open();
    ASSERT_TRUE(post);
  }

  std::optional<XServer> server;
  std::unique_ptr<engine::XHeldFrame> post;  ///< Closed before its server ends.
};

TEST_F(XHeldFrameTest, HoldsAFrameBeforeItsWindowIsThereAndShowsAllOfItOnTheWindowOnceItIs) {
  ASSERT_NO_FATAL_FAILURE(Open(24));
  const Picture frame = Pattern({48, 40});
  ASSERT_TRUE(post->Hold(frame));

  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  const PixelSize windowSize{64, 50};
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, windowSize.x,
                                            windowSize.y, 0, 0, kBackground);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event;
  XWindowEvent(display, window, ExposureMask, &event);

  EXPECT_TRUE(post->ShowOn(window));
  const std::vector<unsigned long> shown = ShownOnce(display, window, windowSize, frame);
  ASSERT_EQ(shown.size(), size_t(windowSize.x) * windowSize.y);
  int outsideChanged = 0;
  for (int y = 0; y < windowSize.y; ++y) {
    for (int x = 0; x < windowSize.x; ++x) {
      if (x >= frame.width() || y >= frame.height())
        outsideChanged += shown[size_t(y) * windowSize.x + x] != kBackground;
    }
  }
  EXPECT_EQ(Unlike(shown, windowSize, frame), 0) << "of " << frame.width() * frame.height() << " pixels";
  EXPECT_EQ(outsideChanged, 0);
  XCloseDisplay(display);
}

TEST_F(XHeldFrameTest, HoldsNoFrameOnAScreenOfAnotherDepth) {
  ASSERT_NO_FATAL_FAILURE(Open(16));
  EXPECT_FALSE(post->Hold(Pattern({8, 8})));
}

TEST_F(XHeldFrameTest, OpensNothingWithoutADisplay) {
  setenv("DISPLAY", ":4093", 1);
  EXPECT_FALSE(engine::XHeldFrame::Open());
}

/// A first frame of a ground and a red triangle over its upper left half.
engine::DrawList FirstFrame(PixelSize size) {
  engine::DrawList list;
  list.ground = engine::Pixel{0x12, 0x34, 0x56, 0xFF};
  const engine::Pixel red{0xFF, 0, 0, 0xFF};
  list.vertices = {
      {{0, 0}, red, {0, 0}}, {{float(size.x), 0}, red, {0, 0}}, {{0, float(size.y)}, red, {0, 0}}};
  list.indices = {0, 1, 2};
  list.commands = {{engine::DrawList::Command::Kind::Triangles, {{0, 0}, size}, 0, 0, 3}};
  return list;
}

TEST(WindowOpening, ShowsTheFirstFrameDrawnOnTheProcessorBeforeTheWindowCanDraw) {
  // As tall as the desktop of the window's smoke test, so that the window fits on the screen.
  const XServer server(24, "1280x1067");
  ASSERT_FALSE(server.name().empty()) << "no X server started";
  setenv("DISPLAY", server.name().c_str(), 1);
  std::unique_ptr<engine::Window> window;
  {
    engine::WindowOpening opening;
    const engine::Window::Plan plan = opening.AwaitPlan();
    ASSERT_TRUE(plan.onX);
    engine::Renderer* first = opening.FirstFrame(plan.size);
    ASSERT_TRUE(first) << "the window could draw before its first frame was built";
    EXPECT_FALSE(opening.FirstFrame(plan.size)) << "only the first frame is drawn so";
    const engine::DrawList list = FirstFrame(plan.size);
    first->Apply({});
    first->Present(list, plan.size, {engine::Rect{{0, 0}, plan.size}});
    window = opening.Take(/*wait=*/true);
    ASSERT_TRUE(window);
    EXPECT_EQ(opening.stage(), engine::WindowOpening::Stage::ContextReady);

    // Nothing has been drawn through the window's renderer yet.
    engine::PagePictures none;
    const std::optional<Picture> frame = engine::DrawOnProcessor(list, plan.size, none);
    ASSERT_TRUE(frame);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window id = TheWindow(display);
    const std::vector<unsigned long> shown = ShownOnce(display, id, window->pixelSize(), *frame);
    ASSERT_EQ(shown.size(), size_t(window->pixelSize().x) * window->pixelSize().y);
    EXPECT_EQ(Unlike(shown, window->pixelSize(), *frame), 0);
    XCloseDisplay(display);
  }
  window.reset();
}

TEST(WindowOpening, FailsWhereThereIsNoDisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_THROW(engine::WindowOpening(), std::runtime_error) << "at once, where none is named";
  setenv("DISPLAY", ":4093", 1);
  engine::WindowOpening opening;
  EXPECT_THROW(opening.AwaitPlan(), std::runtime_error) << "once SDL has tried it";
  EXPECT_THROW(opening.Take(/*wait=*/true), std::runtime_error);
}

}  // namespace
