// What the advert layer remembers of its first shows and clicks. The keys are on players' devices, so their
// spelling stays.
#pragma once

#include "engine/storage/settings_store.h"

namespace ads {

/// Tells whether something has ever happened on this install.
struct Marker {
  bool isSet() const { return !engine::SettingsStore::GetString(key).empty(); }
  void Set() const { engine::SettingsStore::SetString(key, value); }

  const char* key;
  const char* value;
};

/// For one network's banner shows, or for its banner clicks.
struct BannerMarkers {
  Marker first, reloaded;
};

}  // namespace ads
