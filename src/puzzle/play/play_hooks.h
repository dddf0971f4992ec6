// What the play screens and the lessons need of the levels' progress, which lies below them. The app connects
// these at its start, to the level manager.
#pragma once

#include <cstdint>
#include <functional>

#include "account/records/level_data.h"
#include "engine/prelude.h"

struct PlayHooks {
  static PlayHooks& Current() { return Shared<PlayHooks>(); }

  /// The level on the board, its country, and the server's name for the game being played.
  std::function<LevelDataPtr()> level;
  std::function<CountryEnum()> country;
  std::function<int64_t()> recordId;
  /// True when no level of its country follows this one.
  std::function<bool(const LevelDataPtr&)> isFinalLevel;
  /// True while the first lesson is shown as a reminder over a paused board.
  std::function<bool()> isReviewingLesson;

  /// The record of a video of that level has come back.
  Callback<const LevelData&> videoRecorded;
  /// Asks for the levels again, then enters the one after the level on the board.
  Action enterNextLevel;
  /// Opens the first lesson over the paused board, and makes the paused level current again.
  Action reviewLesson;
  Action leaveLesson;
  /// Asks for the levels of the current country again.
  Action refreshLevels;
};
