// Short ways through the hub and the level screen, by taps and drags alone. All but the first and the last
// start on the hub.
//
//   OpenMenuEntry(*this, "btn_shop");
//   EnterLevel(*this, 1001);
#pragma once

#include <string>

#include "account/records/country_data.h"
#include "support/game.h"

/// Launches a first run, and takes it through the agreement and the guide to the hub as a new player does.
void ArriveAsANewPlayer(Game& game);

/// btn_persional, btn_knowVIP, btn_sign, btn_track, btn_achievement, btn_shop, btn_rank or btn_setting.
void OpenMenuEntry(Game& game, const std::string& entry);

/// Links the guest to WeChat, on the screen that the ranking and the profile open for a guest.
void LinkWechat(Game& game);

/// Waits until the country's level screen shows its levels.
void EnterCountry(Game& game, CountryEnum country = CountryEnum::MOXIGE);
void WaitForLevels(Game& game);

/// Taps a level, from the hub or from its country's level screen.
void TapLevel(Game& game, int levelId);
/// Also presses start, and waits until the play screen has entered. The level must be open, and need no
/// video.
void EnterLevel(Game& game, int levelId);

/// Wins all that a free player passes on the way to this level, and buys its area, on the server alone. The
/// player's gold stays as it is. The level screen shows it at its next opening.
void WinLevelsBefore(Game& game, int levelId);
