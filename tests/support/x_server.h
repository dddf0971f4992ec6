// An X server of a test's own, and what a test reads of the windows on it. Include it last, for the macros
// of Xlib.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/assets/picture.h"
#include "engine/geometry.h"

/// An X server of the test's own, with one screen of that depth and size, for as long as it lives.
class XServer {
 public:
  /// Unless `sharesMemory`, it maps no memory of its clients, as a server on another machine cannot.
  explicit XServer(int depth, const std::string& size = "320x240", bool sharesMemory = true) {
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe[0]);
      const std::string fd = std::to_string(pipe[1]), screen = size + "x" + std::to_string(depth);
      // The last argument ends the list early where memory is shared.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", sharesMemory ? static_cast<char*>(nullptr) : "-extension", "MIT-SHM",
             static_cast<char*>(nullptr));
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
inline engine::Picture Pattern(engine::PixelSize size) {
  engine::Picture picture(size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      picture.pixels()[size_t(y) * size.x + x] = {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x * 3 + y * 7),
                                                  255};
    }
  }
  return picture;
}

/// The picture's red, green and blue, as a window of 24 bits holds them.
inline unsigned long Word(const engine::Pixel& pixel) {
  return (unsigned long)(pixel.r << 16 | pixel.g << 8 | pixel.b);
}

/// The window's pixels as red, green and blue words, once they hold `frame` on their upper left, or as they
/// are after a few seconds.
inline std::vector<unsigned long> ShownOnce(Display* display, Window window, engine::PixelSize windowSize,
                                            const engine::Picture& frame) {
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

/// How many of the pixels of `frame` the window's upper left does not show as the frame holds them.
inline int Unlike(const std::vector<unsigned long>& shown, engine::PixelSize windowSize,
                  const engine::Picture& frame) {
  int wrong = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x)
      wrong += shown[size_t(y) * windowSize.x + x] != Word(frame.pixels()[size_t(y) * frame.width() + x]);
  }
  return wrong;
}

/// The one window that the server's screen shows.
inline Window TheWindow(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  Window found = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}
