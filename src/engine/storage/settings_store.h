// Small values that outlast a run. What a frame changed is saved at its end, all of it or none.
#pragma once

#include <filesystem>
#include <string>

#include "engine/callback.h"

namespace engine {

/// A key holds one value of one kind; reading it as another kind gives the fallback. Main thread only.
class SettingsStore {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, std::string value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Raised with the store's file, once in a run, when what was set cannot be saved: the values then last
  /// only as long as the run.
  static Event<const std::filesystem::path&>& unsaved();
};

}  // namespace engine
