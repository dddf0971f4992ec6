// A window of SDL and GL alone, drawn as the game asks the driver to draw, which does nothing but show one
// colour until it is closed: what a window costs before the game's own work, for the window's smoke test to
// measure the game's memory beside.
#include <SDL.h>

#include "engine/render/drawing_hints.h"

int main(int, char**) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  engine::SetDrawingHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("no display: %s", SDL_GetError());
    return 1;
  }
  engine::SetContextAttributes();
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    SDL_Log("no window: %s", SDL_GetError());
    return 1;
  }
  for (SDL_Event event{}; event.type != SDL_QUIT; SDL_WaitEvent(&event)) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) break;
    SDL_SetRenderDrawColor(renderer, 0xF4, 0x66, 0x7A, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
