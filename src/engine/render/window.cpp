#include "engine/render/window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>
#include <glm/common.hpp>

#include "engine/library.h"
#include "engine/render/drawing_hints.h"
#include "engine/render/x11.h"

namespace engine {
namespace {

constexpr const char* kNoDisplay = "there is no display to open a window on";
/// Putting a part of the back buffer on the window as an image reads it back and copies it, which costs some
/// ten times a pixel what the whole swap costs a pixel of the window: past this share of the window, the
/// whole swap shows the same for less.
constexpr double kMostPosted = 0.1;
constexpr SDL_Color kSurroundColor{kSurround.r, kSurround.g, kSurround.b, kSurround.a};
/// A sheet is kept while what changes of it from one frame to the next leaves at least this share whole.
constexpr float kMostOfASheet = 0.5f;

SDL_BlendMode Blend(SDL_BlendFactor source, SDL_BlendFactor target) {
  return SDL_ComposeCustomBlendMode(source, target, SDL_BLENDOPERATION_ADD, source, target,
                                    SDL_BLENDOPERATION_ADD);
}

void BlendOver(SDL_Texture* texture) {
  // The software renderer, SDL's last resort, knows no premultiplied blend; its edges come out a little dark.
  if (SDL_SetTextureBlendMode(texture, Blend(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)) !=
      0) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
}

/// The veil's colour as it was before its alpha was multiplied in: where the kept texture is laid down over
/// it tinted by one less that alpha, with premultiplied blending, it shows through by the alpha.
SDL_Color Through(const DrawList::Veil& veil) {
  const Pixel color = veil.color;
  const auto straight = [&](uint8_t channel) {
    return Uint8(color.a == 0 ? 0 : std::min(255, (channel * 255 + color.a / 2) / color.a));
  };
  return {straight(color.r), straight(color.g), straight(color.b), 255};
}

/// What a frame is drawn on.
SDL_Color Ground(const DrawList& list) {
  return list.ground ? SDL_Color{list.ground->r, list.ground->g, list.ground->b, list.ground->a}
                     : kSurroundColor;
}

/// What `hole` leaves of `within`: all of it where the hole is empty.
std::array<Rect, 4> Around(const Rect& hole, const Rect& within) {
  return hole.empty() ? std::array<Rect, 4>{within} : Rests(hole, within);
}

SDL_Rect ToSdl(const Rect& rect) {
  return {int(rect.min.x), int(rect.min.y), int(rect.width()), int(rect.height())};
}

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

/// As tall as fits the desktop comfortably, at 9:16.
PixelSize FirstSize() {
  SDL_Rect desktop{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const int unit = std::clamp(desktop.h * 9 / 10 / 16, 30, 80);
  return {9 * unit, 16 * unit};
}

/// The EGL library, found by name, so that the game also runs where SDL reaches the driver otherwise.
constexpr const char* kEgl = "libEGL.so.1";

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

/// Makes the driver hold a texture made by SDL blue first, as `DrawTexelTimesColour` needs: SDL asks for
/// red first. What SDL writes into it later is turned round as it goes in. Says whether it could.
bool HoldBlueFirst(SDL_Texture* texture, PixelSize size) {
  using Image = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
  const auto image = reinterpret_cast<Image>(SDL_GL_GetProcAddress("glTexImage2D"));
  if (!image || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  // A format of no stated size lets the driver choose the layout of the pixels that it is handed.
  image(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  SDL_GL_UnbindTexture(texture);
  return true;
}

/// Reads `size` pixels at `corner` of what the renderer draws into, its window where `target` is none, into
/// `texture`, held blue first: the driver hands them over and takes them in as it holds them, where SDL would
/// read them into a buffer of its own, flip them, and turn each round twice on the way. They go a band of
/// rows at a time through some 35 KiB of the heap: a buffer of the whole frame would be fresh pages, which
/// cost more to fault in than the reading and the upload together. The window's rows run up from its foot, of
/// `height`, and the driver turns them round as it reads; a texture's run down. Says whether it could.
bool ReadBlueFirst(SDL_Renderer* renderer, SDL_Texture* target, PixelSize corner, PixelSize size, int height,
                   SDL_Texture* texture) {
  using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  using PixelStore = void (*)(GLenum, GLint);
  using SubImage = void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
  constexpr int kBand = 16;
  const auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  const auto store = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
  const auto subImage = reinterpret_cast<SubImage>(SDL_GL_GetProcAddress("glTexSubImage2D"));
  const bool window = target == nullptr;
  if (!read || !store || !subImage || (window && !SDL_GL_ExtensionSupported("GL_MESA_pack_invert")) ||
      SDL_SetRenderTarget(renderer, target) != 0)
    return false;
  // What SDL holds back of its drawing goes to the driver first.
  SDL_RenderFlush(renderer);
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  // SDL leaves the row length of its last read and upload.
  for (const GLenum setting : {GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH}) store(setting, 0);
  for (const GLenum setting : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) store(setting, 4);
  if (window) store(kPackInvert, GL_TRUE);
  std::vector<Pixel> band(size_t(size.x) * kBand);
  for (int y = 0; y < size.y; y += kBand) {
    const int rows = std::min(kBand, size.y - y);
    read(corner.x, window ? height - corner.y - y - rows : corner.y + y, size.x, rows, GL_BGRA,
         GL_UNSIGNED_INT_8_8_8_8_REV, band.data());
    subImage(GL_TEXTURE_2D, 0, 0, y, size.x, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, band.data());
  }
  if (window) store(kPackInvert, GL_FALSE);
  SDL_GL_UnbindTexture(texture);
  return true;
}

/// The triangles of a command that may paint within a clip, with their indices counted from the lowest
/// vertex that they use; the corners of the boxes that were cut at the clip come after those vertices.
struct Within {
  std::vector<int> indices;
  int low = 0, high = -1;
  std::vector<DrawList::Vertex> cut;
  /// About how many pixels they cover within the clip: each triangle's area, times the share of the
  /// rectangle around it that lies within.
  int64_t pixels = 0;
};

/// Where six indices are two triangles that cover an upright box once, of one colour, with its texture
/// upright on it, the box's corners: its lower x with its lower and upper y, then its upper x with each.
std::optional<std::array<int, 4>> UprightBox(const DrawList& list, std::span<const int> six) {
  const auto at = [&](int index) -> const DrawList::Vertex& { return list.vertices[size_t(index)]; };
  Vec2 low = at(six[0]).position, high = low;
  for (const int index : six) {
    low = glm::min(low, at(index).position);
    high = glm::max(high, at(index).position);
  }
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  std::array<int, 4> corners{-1, -1, -1, -1};
  for (const int index : six) {
    const Vec2 p = at(index).position;
    if ((p.x != low.x && p.x != high.x) || (p.y != low.y && p.y != high.y)) return std::nullopt;
    int& corner = corners[size_t((p.x == high.x ? 2 : 0) + (p.y == high.y ? 1 : 0))];
    if (corner >= 0 && corner != index) return std::nullopt;
    corner = index;
  }
  if (std::ranges::count(corners, -1) > 0) return std::nullopt;
  // A triangle of three corners leaves out one; two that leave out opposite corners cover the box once.
  const auto leftOut = [&](std::span<const int> three) {
    int out = -1;
    for (int corner = 0; corner < 4; ++corner) {
      if (std::ranges::count(three, corners[size_t(corner)]) == 0) out = out < 0 ? corner : 4;
    }
    return out;
  };
  const int first = leftOut(six.first(3)), second = leftOut(six.last(3));
  if (first > 3 || second > 3 || first + second != 3) return std::nullopt;
  const DrawList::Vertex &a = at(corners[0]), &b = at(corners[1]), &c = at(corners[2]), &d = at(corners[3]);
  const bool plain = a.color == b.color && a.color == c.color && a.color == d.color;
  const bool upright = a.uv.x == b.uv.x && c.uv.x == d.uv.x && a.uv.y == c.uv.y && b.uv.y == d.uv.y;
  if (!plain || !upright) return std::nullopt;
  return corners;
}

/// The corners of the upright box at `corners`, in their order, moved to those of `kept` within it, with
/// their texture coordinates taken along. Along an edge that stays, they are as they were, to the last bit.
std::array<DrawList::Vertex, 4> CutBox(const DrawList& list, const std::array<int, 4>& corners,
                                       const Rect& kept) {
  const DrawList::Vertex &low = list.vertices[size_t(corners[0])], &high = list.vertices[size_t(corners[3])];
  std::array<DrawList::Vertex, 4> cut;
  for (size_t corner = 0; corner < 4; ++corner) {
    DrawList::Vertex vertex = list.vertices[size_t(corners[corner])];
    const Vec2 to{corner < 2 ? kept.min.x : kept.max.x, corner % 2 == 0 ? kept.min.y : kept.max.y};
    for (int axis = 0; axis < 2; ++axis) {
      if (to[axis] == vertex.position[axis]) continue;
      const float along = (to[axis] - low.position[axis]) / (high.position[axis] - low.position[axis]);
      vertex.uv[axis] = low.uv[axis] + (high.uv[axis] - low.uv[axis]) * along;
    }
    vertex.position = to;
    cut[corner] = vertex;
  }
  return cut;
}

/// The driver sets up every triangle that it is handed, wherever it lies, before the clip leaves it out: a
/// small clip gets only the triangles near it. It fills an upright box that reaches past the clip's left
/// edge through its general code, some twice as slow a pixel as its fast path, and the whole of each tile
/// that the box reaches with it. A box that reaches past the frame's left edge, as one that slides in or
/// out does, is handed over cut at the clip, which lies on whole pixels, so that it covers the same pixels.
/// One within the frame is not: its tiles would then take the fast path, whose rounding differs from the
/// general code's by a step or three in 255, and a still screen's pixels that a small damage draws again
/// would no longer be those that it drew before.
Within TrianglesWithin(const DrawList& list, const DrawList::Command& command, const SDL_Rect& clip) {
  const Rect within{{clip.x, clip.y}, {clip.x + clip.w, clip.y + clip.h}};
  // A pixel beyond can paint nothing within.
  const Rect near = within.Grown(1);
  Within found{.low = INT_MAX};
  double pixels = 0;
  const int end = command.firstIndex + command.indexCount;
  for (int i = command.firstIndex; i + 2 < end; i += 3) {
    const int corners[3]{list.indices[i], list.indices[i + 1], list.indices[i + 2]};
    const Vec2 a = list.vertices[corners[0]].position, b = list.vertices[corners[1]].position,
               c = list.vertices[corners[2]].position;
    const Rect around{glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
    const std::optional<std::array<int, 4>> box =
        around.min.x < std::min(within.min.x, 0.0f) && i + 5 < end
            ? UprightBox(list, std::span(list.indices).subspan(size_t(i), 6))
            : std::nullopt;
    if (box) {
      i += 3;
      const Rect kept =
          Rect{list.vertices[size_t((*box)[0])].position, list.vertices[size_t((*box)[3])].position}
              .Intersection(within);
      if (kept.empty()) continue;
      // Counted from the end, until the vertices that the others use are known.
      const int from = -1 - int(found.cut.size());
      const std::array<DrawList::Vertex, 4> cut = CutBox(list, *box, kept);
      found.cut.insert(found.cut.end(), cut.begin(), cut.end());
      for (const int index : std::span(list.indices).subspan(size_t(i - 3), 6))
        found.indices.push_back(from - int(std::ranges::find(*box, index) - box->begin()));
      pixels += double(kept.width()) * kept.height();
      continue;
    }
    if (around.max.x < near.min.x || around.min.x > near.max.x || around.max.y < near.min.y ||
        around.min.y > near.max.y)
      continue;
    found.indices.insert(found.indices.end(), std::begin(corners), std::end(corners));
    found.low = std::min({found.low, corners[0], corners[1], corners[2]});
    found.high = std::max({found.high, corners[0], corners[1], corners[2]});
    const Vec2 inside = glm::max(around.Intersection(within).size(), 0.0f);
    const float share = inside.x * inside.y / std::max(around.width() * around.height(), 1e-6f);
    pixels += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2 * std::min(share, 1.0f);
  }
  if (found.low == INT_MAX) found.low = 0;
  const int cutFrom = found.high - found.low + 1;
  for (int& index : found.indices) index = index < 0 ? cutFrom - 1 - index : index - found.low;
  found.pixels = int64_t(pixels);
  return found;
}

bool HasExtension(const char* list, std::string_view name) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

}  // namespace

/// Where only a part of the back buffer can be shown: through EGL, by a swap that is told its damage or a
/// post of a rectangle; or, for the software driver through X, which offers neither and otherwise hands the
/// X server the whole window at every swap, by putting that part on the window as an image.
struct Window::PartialSwap {
  using WithDamage = EGLBoolean (*)(EGLDisplay, EGLSurface, const EGLint*, EGLint);
  using SubBuffer = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint, EGLint, EGLint);
  using Current = EGLDisplay (*)();
  using CurrentSurface = EGLSurface (*)(EGLint);

  /// Nothing where there is no such way.
  static std::unique_ptr<PartialSwap> Find(SDL_Window* window, SDL_Renderer* renderer) {
    auto swap = std::make_unique<PartialSwap>();
    Library& egl = swap->library;
    if (!egl.Load()) return nullptr;
    swap->display = egl.FindIfThere<EGLDisplay()>("eglGetCurrentDisplay");
    swap->surface = egl.FindIfThere<EGLSurface(EGLint)>("eglGetCurrentSurface");
    const auto query = egl.FindIfThere<const char*(EGLDisplay, EGLint)>("eglQueryString");
    const auto address = egl.FindIfThere<void*(const char*)>("eglGetProcAddress");
    const auto attribute =
        egl.FindIfThere<EGLBoolean(EGLDisplay, EGLSurface, EGLint, EGLint*)>("eglQuerySurface");
    if (!swap->display || !swap->surface || !query || !address || !attribute ||
        swap->display() == EGL_NO_DISPLAY || swap->surface(EGL_DRAW) == EGL_NO_SURFACE)
      return nullptr;
    const char* extensions = query(swap->display(), EGL_EXTENSIONS);
    if (HasExtension(extensions, "EGL_KHR_swap_buffers_with_damage")) {
      swap->withDamage = reinterpret_cast<WithDamage>(address("eglSwapBuffersWithDamageKHR"));
    } else if (HasExtension(extensions, "EGL_EXT_swap_buffers_with_damage")) {
      swap->withDamage = reinterpret_cast<WithDamage>(address("eglSwapBuffersWithDamageEXT"));
    }
    // A post of a rectangle works only on a surface made to allow it.
    constexpr EGLint kSubBufferSupported = 0x30BE;
    EGLint allowed = EGL_FALSE;
    if (!swap->withDamage && HasExtension(extensions, "EGL_NV_post_sub_buffer") &&
        attribute(swap->display(), swap->surface(EGL_DRAW), kSubBufferSupported, &allowed) && allowed) {
      swap->subBuffer = reinterpret_cast<SubBuffer>(address("eglPostSubBufferNV"));
    }
    // A partial update (EGL_KHR_partial_update) only says which part of a buffer of unknown age will be
    // drawn: a back buffer that is kept has nothing to gain from it.
    if (!swap->withDamage && !swap->subBuffer) swap->post = XDamagePost::Find(window, renderer);
    if (!swap->withDamage && !swap->subBuffer && !swap->post) return nullptr;
    return swap;
  }

  /// Shows `areas` of the window, in its pixels with y down, and whether it could.
  bool Show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, PixelSize window) const {
    if (post) return post->Show(renderer, areas, window);
    std::vector<EGLint> rects;
    SDL_Rect around = areas.front();
    for (const SDL_Rect& area : areas) {
      rects.insert(rects.end(), {area.x, window.y - area.y - area.h, area.w, area.h});
      SDL_UnionRect(&around, &area, &around);
    }
    if (withDamage)
      return withDamage(display(), surface(EGL_DRAW), rects.data(), EGLint(areas.size())) == EGL_TRUE;
    // A post of a rectangle shows the frame as a swap would: one post, around them all.
    return subBuffer(display(), surface(EGL_DRAW), around.x, window.y - around.y - around.h, around.w,
                     around.h) == EGL_TRUE;
  }

  /// Kept open while its functions are called.
  Library library{kEgl, RTLD_NOW | RTLD_NOLOAD};
  Current display = nullptr;
  CurrentSurface surface = nullptr;
  WithDamage withDamage = nullptr;
  SubBuffer subBuffer = nullptr;
  std::unique_ptr<XDamagePost> post;
};

void Window::Deleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Window::Deleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void Window::Deleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

void Window::ChooseDriver(bool offscreen) {
  SetDrawingHints();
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

void Window::Apply(const std::vector<TextureChange>& changes) {
  for (const auto& [kind, id, place, pixels] : changes) {
    if (kind == TextureChange::Kind::Create) {
      textures_[id] = MakePicture(place);
    } else if (kind == TextureChange::Kind::Write) {
      const SDL_Rect area{place.x, place.y, pixels.width(), pixels.height()};
      SDL_UpdateTexture(textures_[id].get(), &area, pixels.pixels().data(), pixels.width() * 4);
    } else {
      textures_.erase(id);
    }
  }
}

void Window::Present(const DrawList& list, PixelSize size, const std::vector<Rect>& damage) {
  drawn_ = {};
  // In whole pixels. Two rectangles may then share a row of them, which each draws alike.
  std::vector<Rect> areas;
  for (const Rect& each : damage) {
    const Rect area = Rect{{0, 0}, size}.Intersection({glm::floor(each.min), glm::ceil(each.max)});
    if (!area.empty()) areas.push_back(area);
  }
  if (KeepBeneathVeil(list, size)) areas = {Rect{{0, 0}, size}};
  drawsSheet_ = KeepSheet(list, size);
  keepsBackBuffer_ ? PresentInBackBuffer(list, size, std::move(areas))
                   : PresentThroughTexture(list, size, std::move(areas));
  shownPainted_ = list.painted;
}

void Window::PresentInBackBuffer(const DrawList& list, PixelSize size, std::vector<Rect> areas) {
  SDL_Renderer* renderer = renderer_.get();
  const Rect whole{{0, 0}, size};
  const PixelSize window = pixelSize(), corner = (window - size) / 2;
  if (std::exchange(shownSize_, size) != size || std::exchange(shownWindow_, window) != window)
    areas = {whole};
  const bool all = areas.size() == 1 && areas.front() == whole;
  bool cleared = false;
  if (all) {
    // A clear costs the driver next to nothing, where drawing what it lays down would cost a pass over
    // every pixel. Where the frame fills the window, it lays down the frame's ground as well.
    const SDL_Color ground = GroundOf(list), clear = window == size ? ground : kSurroundColor;
    cleared = std::tie(clear.r, clear.g, clear.b) == std::tie(ground.r, ground.g, ground.b);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer);
  }
  for (const Rect& area : areas) Draw(list, nullptr, size, area, corner, cleared);
  // Sought once it draws, and not while the window opens.
  if (!std::exchange(soughtPartialSwap_, true)) {
    SDL_RenderFlush(renderer);  // The context is made current on this thread as the renderer draws.
    partialSwap_ = PartialSwap::Find(window_.get(), renderer);
  }
  // What the window shows matches the back buffer only from a whole swap until its pixels may have been
  // spoiled: by an exposure, a resize or a move to another screen.
  const int64_t damaged = std::accumulate(
      areas.begin(), areas.end(), int64_t{0},
      [](int64_t sum, const Rect& area) { return sum + int64_t(area.width()) * int64_t(area.height()); });
  const int64_t windowPixels = int64_t{window.x} * window.y;
  const bool posts = partialSwap_ && partialSwap_->post;
  // Through memory that the X server maps, an image costs less than the swap, even one of the whole window.
  const bool postsAll = posts && partialSwap_->post->ShowsAllForLess();
  const bool everything = all || spoiled_;
  if (partialSwap_ &&
      (postsAll || (!everything && (!posts || double(damaged) <= kMostPosted * double(windowPixels))))) {
    // The window shows the back buffer already, which an image put on it left as it was.
    if (areas.empty() && posts && !everything) return;
    SDL_RenderFlush(renderer);
    std::vector<SDL_Rect> shown;
    for (const Rect& area : areas) {
      const SDL_Rect rect = ToSdl(area);
      shown.push_back({rect.x + corner.x, rect.y + corner.y, rect.w, rect.h});
    }
    // With what lies around the frame.
    if (everything) shown = {{0, 0, window.x, window.y}};
    if (!shown.empty() && partialSwap_->Show(renderer, shown, window)) {
      drawn_.shown = everything ? windowPixels : damaged;
      spoiled_ = false;
      return;
    }
  }
  SDL_RenderPresent(renderer);
  drawn_.shown = windowPixels;
  spoiled_ = false;
}

void Window::PresentThroughTexture(const DrawList& list, PixelSize size, std::vector<Rect> areas) {
  SDL_Renderer* renderer = renderer_.get();
  if (!shown_ || shownSize_ != size) {
    shown_ = MakeTarget(size);
    shownSize_ = size;
    SDL_SetTextureBlendMode(shown_.get(), SDL_BLENDMODE_NONE);
    areas = {Rect{{0, 0}, size}};
  }
  const bool whole = areas.size() == 1 && areas.front() == Rect{{0, 0}, size};
  if (whole) {
    // As the back buffer is, where the frame fills it.
    const SDL_Color ground = GroundOf(list);
    SDL_SetRenderTarget(renderer, shown_.get());
    SDL_SetRenderDrawColor(renderer, ground.r, ground.g, ground.b, ground.a);
    SDL_RenderClear(renderer);
  }
  for (const Rect& area : areas) Draw(list, shown_.get(), size, area, PixelSize(0), whole);

  // The window's own buffers are not kept from one frame to the next.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  const PixelSize window = pixelSize(), corner = (window - size) / 2;
  if (window != size) {
    SDL_SetRenderDrawColor(renderer, kSurround.r, kSurround.g, kSurround.b, kSurround.a);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect place{corner.x, corner.y, size.x, size.y};
  SDL_RenderCopy(renderer, shown_.get(), nullptr, &place);
  SDL_RenderPresent(renderer);
  drawn_.shown = int64_t{window.x} * window.y;
}

Picture Window::Shown() {
  if (keepsBackBuffer_) {
    // What the back buffer holds, in the middle of the window.
    Picture picture(shownSize_);
    if (!ReadAt(nullptr, (pixelSize() - shownSize_) / 2, picture)) Fail("cannot read the screen");
    return picture;
  }
  if (!shown_) Fail("nothing has been shown");
  return Read(shown_.get(), shownSize_);
}

Picture Window::Capture(const DrawList& list, PixelSize size) {
  const Owned<SDL_Texture> target = MakeTarget(size);
  const DrawnPixels shown = drawn_;
  // Everything, as painted.
  const bool kept = std::exchange(drawsKept_, false), keeps = std::exchange(keepsNow_, false);
  const bool sheet = std::exchange(drawsSheet_, false);
  Draw(list, target.get(), size, {{0, 0}, size});
  drawsKept_ = kept;
  keepsNow_ = keeps;
  drawsSheet_ = sheet;
  drawn_ = shown;
  return Read(target.get(), size);
}

bool Window::ReadAt(SDL_Texture* target, PixelSize corner, Picture& picture) {
  return ReadAt(target, corner, picture.size(), picture.pixels().data());
}

bool Window::ReadAt(SDL_Texture* target, PixelSize corner, PixelSize size, void* pixels) {
  SDL_SetRenderTarget(renderer_.get(), target);
  const SDL_Rect viewport{corner.x, corner.y, size.x, size.y};
  SDL_RenderSetViewport(renderer_.get(), &viewport);
  return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels, size.x * 4) == 0;
}

Picture Window::Read(SDL_Texture* target, PixelSize size) {
  SDL_SetRenderTarget(renderer_.get(), target);
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  Picture picture(size);
  const int failed = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                          picture.pixels().data(), size.x * 4);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  if (failed) Fail("cannot read the screen");
  return picture;
}

Window::Owned<SDL_Texture> Window::MakeTarget(PixelSize size) {
  Owned<SDL_Texture> target(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  if (!target) Fail("cannot make a render target");
  return target;
}

Window::Owned<SDL_Texture> Window::MakePicture(PixelSize size, bool writtenBySdl) {
  // SDL would have the driver lay out and clear a texture of the whole size red first, which the driver
  // then lays out and clears again blue first: each is fresh memory, some 2 ms for one of the window's
  // size. One that SDL never writes is made at a pixel, and given its size blue first alone: SDL draws from
  // it with coordinates from 0 to 1, which stand for the whole of it at either size.
  const PixelSize made = blueFirst_ && !writtenBySdl ? PixelSize(1) : size;
  Owned<SDL_Texture> picture(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, made.x, made.y));
  if (!picture || (blueFirst_ && !HoldBlueFirst(picture.get(), size) && made != size)) return nullptr;
  BlendOver(picture.get());
  return picture;
}

SDL_Texture* Window::Plain() {
  if (!plain_) {
    constexpr std::array<uint32_t, 4> kWhite{~0u, ~0u, ~0u, ~0u};
    plain_ = MakePicture(PixelSize(2));
    SDL_UpdateTexture(plain_.get(), nullptr, kWhite.data(), 2 * 4);
  }
  return plain_.get();
}

void Window::Cover(const SDL_Rect& rect, SDL_Color color) { Quad(Plain(), rect, color, {}); }

void Window::Quad(SDL_Texture* texture, const SDL_Rect& rect, SDL_Color color, PixelSize of, PixelSize from) {
  const auto corner = [&](int x, int y) {
    const Vec2 uv =
        of.x > 0 ? Vec2(PixelSize(x, y) - PixelSize(rect.x, rect.y) + from) / Vec2(of) : Vec2(0.5f);
    return SDL_Vertex{{float(x), float(y)}, color, {uv.x, uv.y}};
  };
  const std::array<SDL_Vertex, 4> corners{corner(rect.x, rect.y), corner(rect.x + rect.w, rect.y),
                                          corner(rect.x, rect.y + rect.h),
                                          corner(rect.x + rect.w, rect.y + rect.h)};
  constexpr std::array<int, 6> kTriangles{0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(renderer_.get(), texture, corners.data(), int(corners.size()), kTriangles.data(),
                     int(kTriangles.size()));
}

SDL_Color Window::GroundOf(const DrawList& list) const {
  if (!drawsKept_) return Ground(list);
  if (const auto& box = list.veil->ground) return {box->color.r, box->color.g, box->color.b, box->color.a};
  return Through(*list.veil);
}

bool Window::KeepBeneathVeil(const DrawList& list, PixelSize size) {
  drawsKept_ = keepsNow_ = false;
  const uint64_t beneath = list.veil ? list.veil->beneath : 0;
  if (kept_ && (!list.veil || keptBeneath_ != beneath || keptSize_ != size)) kept_.reset();
  // Keeping costs a frame drawn whole and read back: what lies beneath a veil that comes in over a turning
  // carousel would pay it in every frame.
  if (!list.veil || !list.veil->settled) return false;
  drawsKept_ = bool(kept_);
  if (kept_) return false;
  keptBeneath_ = beneath;
  keptSize_ = size;
  // The frame shown last painted what lies beneath and nothing over it: the window holds it already.
  const PixelSize window = pixelSize();
  if (shownPainted_ == beneath && shownSize_ == size &&
      (keepsBackBuffer_ ? shownWindow_ == window : bool(shown_))) {
    Keep(keepsBackBuffer_ ? nullptr : shown_.get(), size,
         keepsBackBuffer_ ? (window - size) / 2 : PixelSize(0));
    drawsKept_ = bool(kept_);
    if (kept_) return false;
  }
  keepsNow_ = true;
  return true;
}

void Window::Keep(SDL_Texture* target, PixelSize size, PixelSize corner) {
  // Read back, so that the driver draws nothing into a texture, for which it would make code of its own.
  if (blueFirst_) {
    kept_ = MakePicture(size, /*writtenBySdl=*/false);
    if (kept_ && ReadBlueFirst(renderer_.get(), target, corner, size, pixelSize().y, kept_.get())) return;
  }
  kept_ = MakePicture(size);
  if (!kept_) return;
  Picture beneath(size);
  if (ReadAt(target, corner, beneath))
    SDL_UpdateTexture(kept_.get(), nullptr, beneath.pixels().data(), size.x * 4);
  else
    kept_.reset();
}

void Window::LayKept(const DrawList::Veil& veil, const SDL_Rect& clip, PixelSize size) {
  const Uint8 through = 255 - veil.color.a;
  SDL_RenderSetClipRect(renderer_.get(), &clip);
  // The clear laid down the colour of the box over the veil.
  if (veil.ground) {
    Cover(clip, Through(veil));
    drawn_.ground += int64_t{clip.w} * clip.h;
  }
  Quad(kept_.get(), clip, {through, through, through, through}, size, {clip.x, clip.y});
  drawn_.triangles += int64_t{clip.w} * clip.h;
  ++drawn_.draws;
}

SDL_Texture* Window::Layer(size_t depth, PixelSize size) {
  if (std::exchange(layerSize_, size) != size) layers_.clear();
  while (layers_.size() < depth) layers_.push_back(MakeTarget(size));
  return layers_[depth - 1].get();
}

void Window::Draw(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
                  PixelSize corner, bool cleared) {
  // Within a turned picture's opaque middle, nothing beneath it shows, the ground with it; the driver
  // draws what lies beneath a turned picture through its general code, at some twice the cost a pixel.
  // The picture and what lies over it are drawn within the whole area all the same: drawn within the clips
  // around the middle, the picture came out otherwise by a step or two in 255 in the tiles that they cross.
  const size_t end = list.commands.size();
  const Rect hole =
      list.turned && !list.veil && !list.sheet ? list.turned->pixels.Intersection(area) : Rect{};
  if (hole.empty()) return DrawWithin(list, 0, end, target, size, area, corner, cleared);
  for (const Rect& rest : Rests(hole, area)) {
    if (!rest.empty()) DrawWithin(list, 0, list.turned->command, target, size, rest, corner, cleared);
  }
  DrawWithin(list, list.turned->command, end, target, size, area, corner, /*cleared=*/true);
}

void Window::DrawWithin(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                        const Rect& area, PixelSize corner, bool cleared) {
  const SDL_Rect within = ToSdl(area);
  drawn_.redrawn += int64_t{within.w} * within.h;
  SDL_SetRenderTarget(renderer_.get(), target);
  const SDL_Rect viewport{corner.x, corner.y, size.x, size.y};
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_RenderSetViewport(renderer_.get(), &viewport);
  SDL_RenderSetClipRect(renderer_.get(), &within);
  // A texture made or written between frames leaves SDL's fixed-pipeline renderer believing texturing on
  // where it is off, and every picture would then come out as a plain box. Letting go of a texture sets its
  // belief right, as a draw without one would, which the driver would make code of its own for.
  SDL_GL_UnbindTexture(Plain());
  // A clear would not keep to the clip. What the kept sheet lays down is opaque and needs no ground.
  if (!cleared) {
    const Rect held = drawsSheet_ && !drawsKept_ ? SheetHeld(*list.sheet, area) : Rect{};
    for (const Rect& rest : Around(held, area)) {
      if (rest.empty()) continue;
      const SDL_Rect part = ToSdl(rest);
      Cover(part, GroundOf(list));
      drawn_.ground += int64_t{part.w} * part.h;
    }
  }
  // What lies beneath a veil is kept as it is drawn whole, once, and laid down in its place after.
  const size_t veil = list.veil ? list.veil->command : list.commands.size();
  DrawCommands(list, drawsKept_ ? veil : from, to, target, size, area, corner, true);
  if (!sheetFresh_.empty()) KeepFresh(target, size, corner, list.sheet->origin);
}

bool Window::KeepSheet(const DrawList& list, PixelSize size) {
  if (!list.sheet || list.sheet->area.empty()) {
    sheet_.reset();
    // Given empty braces, a vector would keep its memory: these are let go of.
    sheetPixels_ = std::vector<Pixel>();
    sheetPieces_ = std::vector<DrawList::Piece>();
    return false;
  }
  if (!sheet_ || sheetSize_ != size) {
    // What it holds is opaque and laid down on whole pixels: copied from the nearest texel, unblended, the
    // driver's fast path moves it for a third of what a blend between texels costs, to the same pixels.
    sheet_ = MakePicture(size);
    if (!sheet_) return false;
    SDL_SetTextureBlendMode(sheet_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(sheet_.get(), SDL_ScaleModeNearest);
    sheetSize_ = size;
    sheetHolds_ = {};
  }
  // Where nothing beneath the sheet paints within its area, it holds the ground it was drawn on.
  const SDL_Color on = GroundOf(list);
  const Pixel ground{on.r, on.g, on.b, on.a};
  const bool sameGround = std::exchange(sheetGround_, ground) == ground;
  const std::vector<DrawList::Piece>& pieces = list.sheet->pieces;
  const std::vector<Rect> changes = Damage(sheetPieces_, pieces);
  // What it holds is what it paints there now but where its pieces came, went or changed: it keeps the
  // largest part of what it held on one side of each change, as the rows beyond a text that the view's
  // edge cuts.
  const auto clearOfChanges = [&](Rect held) {
    for (const Rect& changed : changes) {
      if (changed.Intersection(held).empty()) continue;
      const std::array<Rect, 4> sides{
          Rect{held.min, {changed.min.x, held.max.y}}, Rect{{changed.max.x, held.min.y}, held.max},
          Rect{held.min, {held.max.x, changed.min.y}}, Rect{{held.min.x, changed.max.y}, held.max}};
      Rect largest;
      for (const Rect& side : sides) {
        const Rect part = side.Intersection(held);
        if (!part.empty() && (largest.empty() || Area(part) > Area(largest))) largest = part;
      }
      held = largest;
    }
    return held;
  };
  sheetHolds_ = sameGround ? clearOfChanges(sheetHolds_) : Rect{};
  // A sheet that changes over most of its area from one frame to the next would lose what it kept in the
  // next frame too: it is then not read back.
  const Rect all = list.sheet->area.Moved(-list.sheet->origin);
  sheetKeeps_ = sameGround && Area(clearOfChanges(all)) >= kMostOfASheet * Area(all);
  sheetPieces_.assign(pieces.begin(), pieces.end());
  return true;
}

namespace {

/// A rectangle of the frame where the kept sheet wraps round, and where it lies in the kept texture.
struct Wrapped {
  SDL_Rect frame, texels;
};

/// Splits `rect`, of the frame, where the kept texture of `size` wraps round, with a sheet at `origin`.
std::vector<Wrapped> WrapRound(const Rect& rect, Vec2 origin, PixelSize size) {
  struct Span {
    int at, length, texel;
  };
  // Along one axis, in at most two parts, since no rectangle of the frame is longer than the texture.
  const auto spans = [](int from, int to, int origin, int length) {
    const int texel = ((from - origin) % length + length) % length;
    const int first = std::min(to - from, length - texel);
    std::vector<Span> parts{{from, first, texel}};
    if (first < to - from) parts.push_back({from + first, to - from - first, 0});
    return parts;
  };
  std::vector<Wrapped> parts;
  const SDL_Rect whole = ToSdl(rect);
  const glm::ivec2 at(origin);
  for (const Span& x : spans(whole.x, whole.x + whole.w, at.x, size.x)) {
    for (const Span& y : spans(whole.y, whole.y + whole.h, at.y, size.y))
      parts.push_back({{x.at, y.at, x.length, y.length}, {x.texel, y.texel, x.length, y.length}});
  }
  return parts;
}

}  // namespace

bool Window::HoldsMostOf(const DrawList::Sheet& sheet) const {
  return sheet_ && Area(sheetHolds_) >= kMostOfASheet * Area(sheet.area);
}

Rect Window::SheetHeld(const DrawList::Sheet& sheet, const Rect& area) const {
  return sheetHolds_.Moved(sheet.origin).Intersection(sheet.area).Intersection(area);
}

void Window::DrawSheet(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
                       PixelSize corner) {
  SDL_Renderer* renderer = renderer_.get();
  const DrawList::Sheet& sheet = *list.sheet;
  const Rect own = sheet.area.Intersection(area);
  const Rect held = SheetHeld(sheet, area);
  if (!held.empty()) {
    const SDL_Rect clip = ToSdl(held);
    SDL_RenderSetClipRect(renderer, &clip);
    for (const Wrapped& part : WrapRound(held, sheet.origin, size)) {
      Quad(sheet_.get(), part.frame, {255, 255, 255, 255}, size, {part.texels.x, part.texels.y});
      drawn_.triangles += int64_t{part.frame.w} * part.frame.h;
      ++drawn_.draws;
    }
  }
  // The rest of the sheet, beside what was laid down and beyond its area.
  for (const Rect& rest : Around(held, area)) {
    if (!rest.empty()) DrawCommands(list, sheet.first, sheet.end, target, size, rest, corner, false);
  }
  // Read back once the frame is drawn, when the driver draws all that it was handed in any case, unless
  // what is painted over the sheet reaches what it drew.
  sheetFresh_.clear();
  for (const Rect& fresh : Around(held, own)) {
    if (!fresh.empty() && sheetKeeps_) sheetFresh_.push_back(fresh);
  }
  // A part of the frame that leaves the sheet out leaves what it holds as it was. What it held, and what each
  // part of a frame drew of it, lie in the kept texture as they are painted now: the larger is kept.
  const Rect holds = (sheetKeeps_ ? own : held).Moved(-sheet.origin);
  if (!own.empty() && Area(holds) >= Area(sheetHolds_)) sheetHolds_ = holds;
  const auto reaches = [&](const DrawList::Command& over) {
    const Rect paints = over.kind == DrawList::Command::Kind::Triangles
                            ? (over.indexCount > 0 ? over.bounds.Grown(1).Intersection(over.clip) : Rect{})
                            : over.clip;
    return std::ranges::any_of(sheetFresh_,
                               [&](const Rect& fresh) { return !paints.Intersection(fresh).empty(); });
  };
  if (std::any_of(list.commands.begin() + std::ptrdiff_t(sheet.end), list.commands.end(), reaches))
    KeepFresh(target, size, corner, sheet.origin);
}

void Window::KeepFresh(SDL_Texture* target, PixelSize size, PixelSize corner, Vec2 origin) {
  for (const Rect& fresh : std::exchange(sheetFresh_, {})) {
    const PixelSize at(fresh.min), span(fresh.size());
    sheetPixels_.resize(size_t(span.x) * span.y);
    if (!ReadAt(target, corner + at, span, sheetPixels_.data())) {
      sheetHolds_ = {};
      return;
    }
    for (const Wrapped& part : WrapRound(fresh, origin, size)) {
      const Pixel* first = &sheetPixels_[size_t(part.frame.y - at.y) * span.x + (part.frame.x - at.x)];
      SDL_UpdateTexture(sheet_.get(), &part.texels, first, span.x * 4);
    }
  }
}

void Window::DrawCommands(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                          const Rect& area, PixelSize corner, bool sheets) {
  SDL_Renderer* renderer = renderer_.get();
  size_t depth = 0;
  const SDL_Rect within = ToSdl(area);
  const auto enter = [&](size_t newDepth) {
    depth = newDepth;
    SDL_SetRenderTarget(renderer, depth > 0 ? Layer(depth, size) : target);
    const SDL_Rect viewport{depth > 0 ? 0 : corner.x, depth > 0 ? 0 : corner.y, size.x, size.y};
    // SDL places a clip anew when it changes, and not when the viewport moves under it: a clip that a
    // viewport at the window's corner left would cut a frame drawn in the middle of a wider window.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, &within);
  };
  enter(0);
  const auto pixels = [](const SDL_Rect& rect) { return int64_t{rect.w} * rect.h; };
  const size_t veil = list.veil ? list.veil->command : list.commands.size();
  for (size_t i = from; i < to; ++i) {
    if (sheets && drawsSheet_ && i == list.sheet->first) {
      DrawSheet(list, target, size, area, corner);
      i = list.sheet->end - 1;
      enter(depth);
      continue;
    }
    DrawList::Command command = list.commands[i];
    // The clear laid down the box that begins it.
    if (drawsKept_ && list.veil->ground && list.veil->ground->command == i) {
      command.firstIndex += DrawList::kBoxIndices;
      command.indexCount -= DrawList::kBoxIndices;
    }
    if (i == veil && std::exchange(keepsNow_, false)) Keep(target, size, corner);
    const SDL_Rect clip = ToSdl(command.clip.Intersection(area));
    if (clip.w <= 0 || clip.h <= 0) continue;
    if (i == veil && drawsKept_) {
      if (command.indexCount > 0) LayKept(*list.veil, clip, size);
      continue;
    }
    if (command.kind == DrawList::Command::Kind::Triangles) {
      if (command.bounds.Grown(1).Intersection(area).empty()) continue;
      // SDL checks every vertex it is given, so it gets only those of these triangles.
      const Within triangles = TrianglesWithin(list, command, clip);
      if (triangles.indices.empty()) continue;
      // Where boxes were cut, the vertices that the rest use, with the corners of the cut ones after them.
      std::vector<DrawList::Vertex> joined;
      if (!triangles.cut.empty()) {
        joined.assign(list.vertices.begin() + triangles.low, list.vertices.begin() + triangles.high + 1);
        joined.insert(joined.end(), triangles.cut.begin(), triangles.cut.end());
      }
      const DrawList::Vertex& first = joined.empty() ? list.vertices[triangles.low] : joined.front();
      const int vertices = joined.empty() ? triangles.high - triangles.low + 1 : int(joined.size());
      constexpr int kStride = sizeof(DrawList::Vertex);
      drawn_.triangles += triangles.pixels;
      drawn_.handed += int64_t(triangles.indices.size() / 3);
      drawn_.cut += int(triangles.cut.size() / 4);
      ++drawn_.draws;
      SDL_RenderSetClipRect(renderer, &clip);
      // Without a page, the vertices' colours alone, as through the white texture.
      SDL_Texture* texture = textures_[command.texture].get();
      SDL_RenderGeometryRaw(renderer, texture ? texture : Plain(), &first.position.x, kStride,
                            reinterpret_cast<const SDL_Color*>(&first.color), kStride, &first.uv.x, kStride,
                            vertices, triangles.indices.data(), int(triangles.indices.size()), sizeof(int));
    } else if (command.kind == DrawList::Command::Kind::PushLayer) {
      enter(depth + 1);
      // Transparent, which nothing drawn over what lies there can make it, whatever texel the driver's
      // program reads for a draw without a texture.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderFillRect(renderer, &clip);
      drawn_.layers += pixels(clip);
    } else {
      SDL_Texture* mask = Layer(depth, size);
      SDL_Texture* content = Layer(depth - 1, size);
      enter(depth - 1);
      if (SDL_SetTextureBlendMode(mask, Blend(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA)) == 0) {
        SDL_RenderCopy(renderer, mask, &clip, &clip);
      }
      enter(depth - 1);
      BlendOver(content);
      SDL_RenderCopy(renderer, content, &clip, &clip);
      drawn_.layers += 2 * pixels(clip);
    }
  }
}

}  // namespace engine
