// Loads the hot-fix assembly from its bundle. docs/hot-fixes.md says what such an assembly can do.
#pragma once

#include <string>

class HotFixRuntimeUtils {
 public:
  static constexpr const char* kBundlePath = "CommonResources/HotFix";
  /// Beside each asset that is loaded lies its signature, under the asset's name with this added.
  static constexpr const char* kSignatureSuffix = "sig";

  /// Replaces the domain. Without an assembly the runtime is not even started; with one that cannot be
  /// loaded, or a downloaded one that is not signed by the trusted key, that is logged and the game goes on
  /// natively.
  static void LoadHotFixWithInit();
  /// A downloaded hot-fix bundle is loaded only while it has this digest, which the manifest gives, and is
  /// signed for the manifest's version.
  static void ExpectDigest(const std::string& md5, const std::string& version);
};
