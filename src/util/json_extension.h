// The one tolerant way to read JSON: whatever is missing or of the wrong kind gives the caller's default.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

/// Objects keep the order of their members. Null stands for a value that is absent.
using Json = nlohmann::ordered_json;

class JsonExtension {
 public:
  /// Null when the text is not JSON, or nests deeper than any honest document.
  static Json Parse(std::string_view text);
  /// Compact. Bytes that are not UTF-8 are replaced.
  static std::string ToJson(const Json& value);
  /// A string's content, a number's digits, "True" or "False"; empty for null.
  static std::string TextOf(const Json& value);
  /// Null unless `self` is an object with that member.
  static const Json& Field(const Json& self, const std::string& key);

  static std::string TryGetString(const Json& self, const std::string& key, const std::string& defvalue = "");
  static bool TryGetBool(const Json& self, const std::string& key, bool defvalue = false);
  static int TryGetInt(const Json& self, const std::string& key, int defvalue = 0);
  static float TryGetFloat(const Json& self, const std::string& key, float defvalue = 0);
  static double TryGetDouble(const Json& self, const std::string& key, double defvalue = 0);
  /// In an object, anything but 1 or 0 (a missing member too) is logged as an error and reads as false.
  static bool TryGetBoolBy_1_0(const Json& self, const std::string& key, bool defvalue = false);
};
