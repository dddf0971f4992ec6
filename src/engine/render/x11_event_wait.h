// Waits for the display's events on X, and for a wake that any thread may send.
#pragma once

#include <memory>

struct SDL_Window;
struct _XDisplay;

namespace engine {

struct XConnection;  // x11_connection.h

/// SDL's wait for events reads the display's connection three times over before it sleeps and twice after it
/// wakes, finding nothing each time but the first event: this wait reads it once, and sleeps on it and on
/// a wake of its own, which any thread may send.
class XEventWait {
 public:
  /// Nothing where the window is not on X.
  static std::unique_ptr<XEventWait> Find(SDL_Window* window);
  /// On a connection that stays open for as long as the wait lives; nothing where Xlib is not loaded.
  static std::unique_ptr<XEventWait> On(_XDisplay* display);
  explicit XEventWait(std::unique_ptr<XConnection> connection);
  ~XEventWait();
  XEventWait(const XEventWait&) = delete;
  XEventWait& operator=(const XEventWait&) = delete;

  /// Sends what SDL has left to send, and waits up to `seconds` for the server to send something or for a
  /// `Wake`: whether either came, or the wait was cut short by a signal.
  bool Wait(double seconds);
  /// Any thread, at any time: ends the wait that is under way or the next.
  static void Wake();

 private:
  std::unique_ptr<XConnection> x_;
  int (*queued_)(_XDisplay*, int) = nullptr;
};

}  // namespace engine
