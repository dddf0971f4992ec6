#include "engine/render/x11_event_wait.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "engine/render/x11_connection.h"

namespace engine {

namespace {

/// Made once and kept for the process's life, so that a thread that wakes the wait as the window closes
/// never writes to a descriptor that has since been given to something else.
int WakeDescriptor() {
  static const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return descriptor;
}

}  // namespace

XEventWait::XEventWait(std::unique_ptr<XConnection> connection) : x_(std::move(connection)) {
  queued_ = x_->library.FindIfThere<int(_XDisplay*, int)>("XEventsQueued");
}
XEventWait::~XEventWait() = default;

std::unique_ptr<XEventWait> XEventWait::Find(SDL_Window* window) {
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::string_view(video) != "x11") return nullptr;
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return nullptr;
  return On(system.info.x11.display);
}

std::unique_ptr<XEventWait> XEventWait::On(Display* display) {
  auto x = std::make_unique<XConnection>();
  x->display = display;
  auto wait = std::make_unique<XEventWait>(std::move(x));
  if (!wait->queued_ || WakeDescriptor() < 0) return nullptr;
  return wait;
}

bool XEventWait::Wait(double seconds) {
  // What the driver's or SDL's wait for an answer read lies in the queue, and the socket holds none of it.
  if (queued_(x_->display, QueuedAfterFlush) > 0) return true;
  std::array<pollfd, 2> descriptors{
      {{ConnectionNumber(x_->display), POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}}};
  const int milliseconds = static_cast<int>(std::min(std::ceil(seconds * 1000), double(INT32_MAX)));
  const int ready = poll(descriptors.data(), descriptors.size(), milliseconds);
  if (descriptors[1].revents & POLLIN) {
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t read = ::read(WakeDescriptor(), &wakes, sizeof wakes);
  }
  return ready != 0;
}

void XEventWait::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(WakeDescriptor(), &one, sizeof one);
}

}  // namespace engine
