// Tells the server how the game being played has ended.
//
// A finished level is never lost. A settlement is kept in the settings store until the server has answered
// it, so that a quit or a crash keeps it too, and one that got no answer is sent again: now and then while
// the game runs, before the levels are asked for, when the network comes back and after each login. The
// server settles a game once, so a settlement that it had served before its answer was lost is refused the
// second time, and counts once.
#pragma once

#include "net/request.h"

class Settlement : public Tracked {
 public:
  struct Result {
    int playTime = 0;
    int star = 0;
    bool success = true;
  };

  /// Settles the game that the level manager has on record, unless this has settled it already. What the
  /// server grants is added to the player's gold, and `onGold` hears it, for a panel to show.
  void Send(Result result, Callback<int> onGold);

  /// Whether a settlement of any screen is still waiting for its answer.
  static bool IsOnItsWay();
  /// Runs `action` once no settlement is waiting for its answer, however each of them ends.
  static void AfterAll(Action action);
  /// Sends the signed-in player's kept settlement again, unless there is none or it is on its way. The
  /// player hears what it brought.
  static void SendKept();

 private:
  int64_t settledRecord_ = -1;
};
