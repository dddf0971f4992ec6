// The puzzle being played.
#pragma once

#include "framework/singleton.h"

class CheckerManager final : public Singleton<CheckerManager> {
 public:
  /// Starts the current level of `LevelManager`.
  bool Init() {
    event();
    return true;
  }

  /// When the level's maps have loaded.
  Action event;

 private:
  friend Singleton;
  CheckerManager() = default;
};
