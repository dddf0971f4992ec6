// The window's other half: what the system tells it.

#include <cmath>

#include <SDL.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace engine {
namespace {

std::optional<Key> KeyOf(const SDL_KeyboardEvent& event) {
  switch (event.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return event.repeat ? std::nullopt : std::optional(Key::Back);
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    default:
      return std::nullopt;
  }
}

void OnKeyDown(const SDL_KeyboardEvent& event) {
  if (const std::optional<Key> key = KeyOf(event)) return Input::Post(input::KeyPress{*key});
  if (event.keysym.sym == SDLK_v && (event.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
    const std::unique_ptr<char, decltype(&SDL_free)> pasted(SDL_GetClipboardText(), SDL_free);
    if (pasted) Input::Post(input::Typed{pasted.get()});
  } else if (event.keysym.sym >= SDLK_a && event.keysym.sym <= SDLK_z && !event.repeat) {
    Input::Post(input::LetterPress{static_cast<char>(event.keysym.sym)});
  }
}

// A phone's app in the background is a desktop's window that is minimized or hidden. One that is merely
// behind another, or has lost the keyboard to it, is still in front: it keeps its connection and its clocks.
void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return Engine::Current().SetFocus(false);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      return Engine::Current().SetFocus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Input::Post(input::Cancel{});  // The release of a press may go to the other window.
    case SDL_WINDOWEVENT_EXPOSED:
      return Scene::Current().RequestRedraw();
    default:
      return;
  }
}

int ButtonOf(const SDL_MouseButtonEvent& event) {
  return event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : 2;
}

}  // namespace

void Window::PumpEvents() {
  SDL_PumpEvents();
  TakeEvents();
}

// SDL reports the first finger as the left mouse button, so touch needs nothing of its own.
void Window::TakeEvents() {
  for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) {
    switch (event.type) {
      case SDL_DISPLAYEVENT:
        spoiled_ = true;
        break;
      case SDL_QUIT:
        Engine::Current().Quit();
        break;
      case SDL_WINDOWEVENT:
        // Any of them may come with pixels of the window lost or moved, and the next frame shows it whole.
        spoiled_ = true;
        OnWindowEvent(event.window);
        Screen::Resize(pixelSize());
        break;
      case SDL_MOUSEMOTION:
        Input::Post(input::Move{ToCanvas(event.motion.x, event.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Input::Post(input::Move{ToCanvas(event.button.x, event.button.y)});
        Input::Post(input::Press{ButtonOf(event.button), event.type == SDL_MOUSEBUTTONDOWN});
        break;
      case SDL_MOUSEWHEEL:
        Input::Post(input::Wheel{{event.wheel.preciseX, event.wheel.preciseY}});
        break;
      case SDL_KEYDOWN:
        OnKeyDown(event.key);
        break;
      case SDL_TEXTINPUT:
        Input::Post(input::Typed{event.text.text});
        break;
      case SDL_TEXTEDITING:
        Input::Post(input::Composing{event.edit.text});
        break;
      default:
        break;
    }
  }
}

void Window::WaitForEvents(double seconds) {
  if (!std::exchange(soughtEventWait_, true)) eventWait_ = XEventWait::Find(window_.get());
  if (eventWait_) {
    // Events that SDL holds already, a wake's among them, end the wait at once; what the display sends is
    // read by SDL's pump.
    const bool held = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    if (!held && seconds > 0 && eventWait_->Wait(seconds)) SDL_PumpEvents();
    return TakeEvents();
  }
  // SDL waits on the display's connection, and on nothing but a timeout with the events it is given.
  constexpr double kLongest = 3600;
  if (seconds >= kLongest) {
    SDL_WaitEvent(nullptr);
  } else if (seconds > 0) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
  }
  // The wait has read what came from the display, and reading it again would cost calls for nothing.
  TakeEvents();
}

void Window::Wake() {
  XEventWait::Wake();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

float Window::pixelsPerPoint() const {
  int width = 1;
  SDL_GetWindowSize(window_.get(), &width, nullptr);
  return float(pixelSize().x) / float(width);
}

Vec2 Window::ToCanvas(int x, int y) const {
  const Vec2 fromCenter = (Vec2(x, y) + 0.5f) * pixelsPerPoint() - Vec2(pixelSize()) / 2.0f;
  return Screen::Size() / 2.0f + fromCenter * Vec2(1, -1) / Screen::PixelsPerUnit();
}

void Window::SetTextInput(const std::optional<Rect>& caret) {
  if (std::exchange(caret_, caret) == caret) return;
  if (!caret) return SDL_StopTextInput();
  const Vec2 fromCenter = (Vec2(caret->min.x, caret->max.y) - Screen::Size() / 2.0f) * Vec2(1, -1);
  const PixelSize corner =
      (fromCenter * Screen::PixelsPerUnit() + Vec2(pixelSize()) / 2.0f) / pixelsPerPoint();
  const PixelSize size = caret->size() * Screen::PixelsPerUnit() / pixelsPerPoint();
  const SDL_Rect area{corner.x, corner.y, size.x, size.y};
  SDL_StartTextInput();
  SDL_SetTextInputRect(&area);
}

}  // namespace engine
