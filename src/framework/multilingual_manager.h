// Turns text ids into the texts of the current language. Whatever is no id passes through unchanged.
#pragma once

#include <cstdint>
#include <string>

enum class LanguageType : uint8_t { ChineseSimplified, English };

class MultilingualManager {
 public:
  /// A row that lacks the current language gives its Chinese text.
  static std::string GetTextDescribeFromId(const std::string& id);
  static std::string GetTextDescribeFromId(int64_t id) { return GetTextDescribeFromId(std::to_string(id)); }
  static bool IsContainsLauguageId(const std::string& id);

  static LanguageType GetLanguageType();
  static void SetLanguageType(LanguageType language);

  /// Builds the table anew. The first look-up does so by itself.
  static void LoadLanguageConfig();
  /// The table holds nothing, as when it is missing or damaged: every text shows its id.
  static bool IsUnreadable();
};
