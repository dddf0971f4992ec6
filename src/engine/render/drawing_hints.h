// How the game asks SDL and the GL driver to draw, in one place for the window and for the bare window that
// its memory is measured beside. SDL alone: a program that includes this links nothing else of the engine.
#pragma once

#include <cstdlib>

#include <SDL_hints.h>
#include <SDL_video.h>

namespace engine {

/// Before SDL's video starts.
inline void SetDrawingHints() {
  // A software GL driver rasterizes a frame in tiles on threads of its own, one a core unless told. The
  // game's frames are mostly a cell or two, or one or two passes over the window: waking other threads for
  // them and waiting for them costs more processor time than they save, so the driver rasterizes on the
  // thread that draws. A hardware driver reads no such setting; one given in the environment wins.
  setenv("LP_NUM_THREADS", "0", /*overwrite=*/0);
  // Through GLX, SDL would first make a context of its own just to ask what the driver can do, which costs
  // a software driver a good part of the wait for the window and a few MiB for the rest of the run.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // The fixed pipeline of desktop GL does all that the game draws, and spares a software driver its
  // shading-language compiler, whose library of built-in functions alone holds some 7 MiB for the whole run.
  // The window puts a fragment program of the older kind in place of its texturing, which needs no compiler.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

/// Once SDL's video has started, before the window is made: asking for the right kind of context now saves
/// SDL from making the window twice.
inline void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // A back buffer that holds alpha is read back as it is held, by a copy: without it, a software driver
  // makes each pixel's alpha up as it reads, at some five times the cost. The window keeps its visual of 24
  // bits, which shows the colours alone, and the alpha of what is drawn over an opaque ground stays opaque.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace engine
