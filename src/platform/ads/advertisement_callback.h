// Chooses the advert network.
#pragma once

#include "framework/singleton.h"

class AdvertisementCallback final : public Singleton<AdvertisementCallback> {
 public:
  /// Whether this start is a new player's first.
  void IsFirstOpen(bool isTrue) { isFirst = isTrue; }

  bool isFirst = false;

 private:
  friend Singleton;
  AdvertisementCallback() = default;
};
