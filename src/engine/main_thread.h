// The main-thread dispatcher: how any other thread gets work done in the game.
#pragma once

#include "engine/callback.h"

namespace engine {

class MainThread {
 public:
  /// Runs `action` at the start of a later frame. Any thread may post; bind the action on the main thread.
  static void Post(Action action);
  /// Any thread: if the main thread sleeps, it runs a frame now. For what a `Wait::UntilWoken` waits on.
  static void Wake();

 private:
  friend class Engine;
  static void RunPosted();
  static bool AnyPosted();
  /// Between the two, the main thread may sleep, and `Post` and `Wake` wake it.
  static void BeginSleep();
  static void EndSleep();
  /// Without a window, whose events would wake it: sleeps for `seconds` at most, until `Post` or `Wake`.
  static void Sleep(double seconds);
  /// Whether `Wake` came since the sleep began.
  static bool Woken();
};

}  // namespace engine
