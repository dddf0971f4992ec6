// A frame handed to the X server before its window is there, and shown on the window once it is.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/x11.h"
// Last, for the macros of Xlib.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using engine::Picture;
using engine::PixelSize;

/// An X server of the test's own, with one screen of that depth, for as long as it lives.
class XServer {
 public:
  explicit XServer(int depth) {
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe[0]);
      const std::string fd = std::to_string(pipe[1]), screen = "320x240x" + std::to_string(depth);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe[1]);
    // The server writes its display's number once it takes connections.
    std::string number;
    for (char c; read(pipe[0], &c, 1) == 1 && c != '\n';) number += c;
    close(pipe[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  /// Empty if it did not start.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

/// A frame whose every pixel differs from its neighbours, in each channel.
Picture Pattern(PixelSize size) {
  Picture picture(size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      picture.pixels()[size_t(y) * size.x + x] = {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x * 3 + y * 7),
                                                  255};
    }
  }
  return picture;
}

constexpr unsigned long kBackground = 0x123456;

/// The picture's red, green and blue, as a window of 24 bits holds them.
unsigned long Word(const engine::Pixel& pixel) {
  return (unsigned long)(pixel.r << 16 | pixel.g << 8 | pixel.b);
}

/// The window's pixels as red, green and blue words, once they hold `frame` on their upper left, or as they
/// are after a few seconds.
std::vector<unsigned long> ShownOnce(Display* display, Window window, PixelSize windowSize,
                                     const Picture& frame) {
  std::vector<unsigned long> shown;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    XImage* image = XGetImage(display, window, 0, 0, windowSize.x, windowSize.y, AllPlanes, ZPixmap);
    if (!image) break;
    shown.clear();
    for (int y = 0; y < windowSize.y; ++y) {
      for (int x = 0; x < windowSize.x; ++x) shown.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    if (shown[size_t(frame.height() - 1) * windowSize.x + frame.width() - 1] == Word(frame.pixels().back()))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return shown;
}

struct XPostTest : testing::Test {
  /// A connection of XPost's own to an X server of the test's, with a screen of that depth.
  void Open(int depth) {
    server.emplace(depth);
    ASSERT_FALSE(server->name().empty()) << "no X server started";
    setenv("DISPLAY", server->name().c_str(), 1);
    post = engine::XPost::Open();
    ASSERT_TRUE(post);
  }

  std::optional<XServer> server;
  std::unique_ptr<engine::XPost> post;  ///< Closed before its server ends.
};

TEST_F(XPostTest, HoldsAFrameBeforeItsWindowIsThereAndShowsAllOfItOnTheWindowOnceItIs) {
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
  int wrong = 0, outsideChanged = 0;
  for (int y = 0; y < windowSize.y; ++y) {
    for (int x = 0; x < windowSize.x; ++x) {
      const unsigned long pixel = shown[size_t(y) * windowSize.x + x];
      if (x < frame.width() && y < frame.height()) {
        wrong += pixel != Word(frame.pixels()[size_t(y) * frame.width() + x]);
      } else {
        outsideChanged += pixel != kBackground;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << frame.width() * frame.height() << " pixels of the frame";
  EXPECT_EQ(outsideChanged, 0);
  XCloseDisplay(display);
}

TEST_F(XPostTest, HoldsNoFrameOnAScreenOfAnotherDepth) {
  ASSERT_NO_FATAL_FAILURE(Open(16));
  EXPECT_FALSE(post->Hold(Pattern({8, 8})));
}

TEST_F(XPostTest, OpensNothingWithoutADisplay) {
  setenv("DISPLAY", ":4093", 1);
  EXPECT_FALSE(engine::XPost::Open());
}

}  // namespace
