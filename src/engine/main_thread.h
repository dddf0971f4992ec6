// The main-thread dispatcher: how any other thread gets work done in the game.
#pragma once

#include "engine/callback.h"

namespace engine {

class MainThread {
 public:
  /// Runs `action` at the start of a later frame. Any thread may post; bind the action on the main thread.
  static void Post(Action action);

 private:
  friend class Engine;
  static void RunPosted();
};

}  // namespace engine
