// Tells the server how the game being played has ended.
#pragma once

#include "net/request.h"

class Settlement : public Tracked {
 public:
  struct Result {
    int playTime = 0;
    int star = 0;
    bool success = true;
  };

  /// Settles the game that the level manager has on record, unless this has settled it already. `onGold`
  /// hears what the server grants. If it adds that to the player's gold, it must not be bound to a screen:
  /// the player may have left by then.
  void Send(Result result, Callback<int> onGold);

  /// Whether a settlement of any screen is still waiting for its answer.
  static bool IsOnItsWay();
  /// Runs `action` once no settlement is waiting for its answer, however each of them ends.
  static void AfterAll(Action action);

 private:
  int64_t settledRecord_ = -1;
};
