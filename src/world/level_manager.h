// Which country the player is in, and which levels they have played today.
#pragma once

#include "account/records/country_data.h"
#include "framework/singleton.h"

class LevelManager final : public Singleton<LevelManager> {
 public:
  static bool IsPlayedToday(int levelId);
  static void SetPlayedToday(int levelId);

  CountryEnum curCountry = CountryEnum::MOXIGE;

 private:
  friend Singleton;
  LevelManager() = default;
};
