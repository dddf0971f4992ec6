// The requests that change what the player holds: purchases, sign-ins, claims and redeem codes.
//
// They go one at a time, whichever screens come and go meanwhile. When an answer is lost the server may have
// acted all the same, so the player's holdings are read back before the next one may go.
#pragma once

#include "net/request.h"

namespace transaction {

/// A guard before offering one. When the last has been under way for long, it tells the player so.
bool IsBusy();
/// The same, without a word to the player.
bool IsUnderWay();

/// False when it is busy; then nothing is sent. `whenInDoubt` runs if the answer is lost, for a screen to
/// ask again for what it shows.
bool Send(Request request, Action whenInDoubt = nullptr);
/// For what a video or a share has already earned, which is sent even when it is busy.
void SendEarned(Request request, Action whenInDoubt);
/// For an order of money, which changes nothing until it is paid.
bool SendOrder(Request request);

/// Whether a request that ended with this code may have been carried out all the same: its answer was lost
/// while a player was signed in, so the holdings are read back and `whenInDoubt` runs.
bool IsInDoubt(int code);

/// For a reply whose `field` should have been a number: tells the player, and reads the holdings back.
void RejectReply(std::string_view field, const std::string& value);
/// For a grant whose reply does not say all that it brought. `then` runs once the holdings have been read.
void ReadHoldingsBack(Action then = nullptr);

}  // namespace transaction
