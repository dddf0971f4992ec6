// The window's making: the driver it draws with, how that driver is set up, and the window's size.
#include "engine/render/window.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>

#include "engine/library.h"
#include "engine/render/drawing_hints.h"
#include "engine/render/window_partial_swap.h"
#include "engine/render/window_sdl.h"
#include "engine/render/x11_held_frame.h"

namespace engine {
namespace {

constexpr const char* kNoDisplay = "there is no display to open a window on";

/// As tall as fits the desktop comfortably, at 9:16.
PixelSize FirstSize() {
  SDL_Rect desktop{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const int unit = std::clamp(desktop.h * 9 / 10 / 16, 30, 80);
  return {9 * unit, 16 * unit};
}

/// Asks the driver, when it is reached through EGL, to keep the back buffer's pixels across a swap, and says
/// whether it does. A software driver does; then a frame need not be kept in a texture of its own and
/// copied, which costs a software driver more than drawing what changed.
bool KeepsBackBuffer() {
  // Loaded by SDL when it uses EGL, and not otherwise.
  Library egl(kEgl, RTLD_NOW | RTLD_NOLOAD);
  if (!egl.Load()) return false;
  const auto display = egl.FindIfThere<EGLDisplay()>("eglGetCurrentDisplay");
  const auto surface = egl.FindIfThere<EGLSurface(EGLint)>("eglGetCurrentSurface");
  const auto set = egl.FindIfThere<EGLBoolean(EGLDisplay, EGLSurface, EGLint, EGLint)>("eglSurfaceAttrib");
  const auto get = egl.FindIfThere<EGLBoolean(EGLDisplay, EGLSurface, EGLint, EGLint*)>("eglQuerySurface");
  EGLint behaviour = EGL_BUFFER_DESTROYED;
  if (display && surface && set && get && display() != EGL_NO_DISPLAY &&
      surface(EGL_DRAW) != EGL_NO_SURFACE) {
    set(display(), surface(EGL_DRAW), EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    get(display(), surface(EGL_DRAW), EGL_SWAP_BEHAVIOR, &behaviour);
  }
  return behaviour == EGL_BUFFER_PRESERVED;
}

/// A software GL driver has a second way to draw, which fills whole tiles of upright rectangles in plain
/// loops, several times faster a pixel than its general code. It takes it only where each fragment is a texel
/// times the vertex colour, read from a texture that it holds blue first, as the window's pixels are, and
/// written to the window. The fixed pipeline's texturing keeps to the general code, since it divides by the
/// texture coordinates' fourth part: a program of the older kind, which needs no shading-language compiler,
/// does the same without that. Says whether the renderer draws through it, which needs textures held blue
/// first.
bool DrawTexelTimesColour(SDL_Renderer* renderer) {
  using Generate = void (*)(GLsizei, GLuint*);
  using Bind = void (*)(GLenum, GLuint);
  using Source = void (*)(GLenum, GLenum, GLsizei, const void*);
  using Enable = void (*)(GLenum);
  using Error = GLenum (*)();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name) != "opengl" ||
      !SDL_GL_ExtensionSupported("GL_ARB_fragment_program"))
    return false;
  const auto generate = reinterpret_cast<Generate>(SDL_GL_GetProcAddress("glGenProgramsARB"));
  const auto bind = reinterpret_cast<Bind>(SDL_GL_GetProcAddress("glBindProgramARB"));
  const auto source = reinterpret_cast<Source>(SDL_GL_GetProcAddress("glProgramStringARB"));
  const auto enable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glEnable"));
  const auto error = reinterpret_cast<Error>(SDL_GL_GetProcAddress("glGetError"));
  if (!generate || !bind || !source || !enable || !error) return false;
  constexpr std::string_view kTexelTimesColour =
      "!!ARBfp1.0\n"
      "TEMP texel;\n"
      "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
      "MUL result.color, texel, fragment.color;\n"
      "END\n";
  while (error() != GL_NO_ERROR) {
  }
  GLuint program = 0;
  generate(1, &program);
  bind(GL_FRAGMENT_PROGRAM_ARB, program);
  source(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(kTexelTimesColour.size()),
         kTexelTimesColour.data());
  if (error() != GL_NO_ERROR) return false;
  // SDL leaves it on: it switches only the fixed pipeline's texturing, which the program stands in for.
  enable(GL_FRAGMENT_PROGRAM_ARB);
  return error() == GL_NO_ERROR;
}

}  // namespace

void Window::Deleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Window::Deleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void Window::Deleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

void Window::ChooseDriver(bool offscreen) {
  SetDrawingHints();
  // An offscreen window before it in the process, as a capture makes, chose its driver over any other.
  if (!offscreen) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  }
  // Left to itself, SDL would fall back to drawing where nobody can see it.
  if (!offscreen && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) throw std::runtime_error(kNoDisplay);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
  }
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (offscreen) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

Window::Window(bool offscreen, const std::function<void(const Plan&)>& planned,
               const std::function<void(const Made&)>& made) {
  ChooseDriver(offscreen);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(kNoDisplay);
  SetContextAttributes();
  const PixelSize size = offscreen ? PixelSize(16) : FirstSize();
  // Making the window waits for the GL driver, which the first frame's work does not need.
  const char* video = SDL_GetCurrentVideoDriver();
  if (planned) planned({size, video && std::string_view(video) == "x11"});
  for (const Uint32 kind : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
    if (window_) break;
    window_.reset(SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                   kind | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  }
  if (!window_) Fail("cannot open a window");
  if (!offscreen) SDL_SetWindowMinimumSize(window_.get(), 270, 480);
  if (made) made({pixelSize(), XHeldFrame::WindowId(window_.get())});
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, offscreen ? 0 : SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) Fail("cannot draw in the window");
  keepsBackBuffer_ = KeepsBackBuffer();
  blueFirst_ = DrawTexelTimesColour(renderer_.get());
  takesBlocks_ = blueFirst_ && SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") &&
                 SDL_GL_GetProcAddress("glCompressedTexImage2D");
  SDL_StopTextInput();
}

void Window::LoadDriver(const std::function<void()>& untilMade) {
  // Through EGL, as SDL reaches the driver, but on a display of its own that needs no window system.
  Library egl(kEgl, RTLD_NOW | RTLD_LOCAL);
  if (!egl.Load()) return;
  const auto platformDisplay =
      egl.FindIfThere<EGLDisplay(EGLenum, void*, const EGLAttrib*)>("eglGetPlatformDisplay");
  const auto initialize = egl.FindIfThere<EGLBoolean(EGLDisplay, EGLint*, EGLint*)>("eglInitialize");
  const auto terminate = egl.FindIfThere<EGLBoolean(EGLDisplay)>("eglTerminate");
  constexpr EGLenum kSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA
  const EGLDisplay display = platformDisplay && initialize && terminate
                                 ? platformDisplay(kSurfaceless, nullptr, nullptr)
                                 : EGL_NO_DISPLAY;
  if (display != EGL_NO_DISPLAY && initialize(display, nullptr, nullptr)) {
    // Let go only once the window's own display holds the driver, or it would be unloaded in between.
    untilMade();
    terminate(display);
  }
}

void Window::Release() {
  if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(window_.get(), nullptr);
}

Window::~Window() {
  partialSwap_.reset();
  kept_.reset();
  sheet_.reset();
  layers_.clear();
  textures_.clear();
  plain_.reset();
  renderer_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

PixelSize Window::pixelSize() const {
  PixelSize size(0);
  SDL_GetWindowSizeInPixels(window_.get(), &size.x, &size.y);
  return size;
}

}  // namespace engine
