// Tells the server how the game being played has ended, and lets the way to the next level wait for that.
#pragma once

#include "net/request.h"

class Settlement : public Tracked {
 public:
  struct Result {
    int playTime = 0;
    int star = 0;
    bool success = true;
  };

  /// `onGold` hears what the server grants. If it adds that to the player's gold, it must not be bound to a
  /// screen: the player may have left by then.
  void Send(Result result, Callback<int> onGold);
  /// Runs `action` once no settlement is on its way, however that one ends. The last caller wins.
  void Then(Action action);

 private:
  void Finish() { std::exchange(waiting_, nullptr)(); }

  InFlight sending_;
  Action waiting_;
};
