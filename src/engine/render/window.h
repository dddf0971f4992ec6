// The window and its renderer: draws frames, reads them back, and turns system events into input.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Window {
 public:
  /// Throws when there is no display. An offscreen window needs none.
  explicit Window(bool offscreen);
  ~Window();

  PixelSize pixelSize() const;
  void SetFullScreen(bool fullScreen);
  /// Posts the waiting events to `Input`, and tells the engine of focus, size and closing.
  void PumpEvents();
  /// Switches the input method on, with its candidates beside `caret` (in canvas units), or off.
  void SetTextInput(const std::optional<Rect>& caret);

  void Apply(const std::vector<TextureChange>& changes);
  /// Draws a frame of `size` in the middle of the window, and shows it.
  void Present(const DrawList& list, PixelSize size);
  Picture Capture(const DrawList& list, PixelSize size);

 private:
  struct Deleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
  };
  template <class T>
  using Owned = std::unique_ptr<T, Deleter>;

  void Draw(const DrawList& list, SDL_Texture* target, PixelSize size, PixelSize corner);
  Owned<SDL_Texture> MakeTarget(PixelSize size);
  SDL_Texture* Layer(size_t depth, PixelSize size);
  float pixelsPerPoint() const;
  Vec2 ToCanvas(int x, int y) const;

  Owned<SDL_Window> window_;
  Owned<SDL_Renderer> renderer_;
  std::unordered_map<int, Owned<SDL_Texture>> textures_;
  std::vector<Owned<SDL_Texture>> layers_;
  PixelSize layerSize_{0};
  std::optional<Rect> caret_;
};

}  // namespace engine
