/*
 * Parses text into JSON and reads members from it without throwing on malformed input. Parse
 * checks the nesting before the parser sees the text, and turns each failure into null. The typed
 * getters go through Field and TextOf, so a number and a string with the same digits read alike,
 * and text that doesn't convert gives the default.
 */
#include "util/json_extension.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "util/log_utils.h"
#include "util/parse.h"

namespace {

/// Copying and printing a value recurse, so a hostile reply could otherwise overflow the stack.
constexpr int kMaxDepth = 64;

// Counts open brackets in one loop, without recursion. A depth of 64 passes and 65 stops the scan;
// brackets inside strings don't count.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size() && depth <= kMaxDepth; ++i) {
    if (text[i] == '\\') {
      // Skips the escaped character, so that \" doesn't end the string.
      ++i;
    } else if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      depth += (text[i] == '[' || text[i] == '{') - (text[i] == ']' || text[i] == '}');
    }
  }
  return depth > kMaxDepth;
}

}  // namespace

Json JsonExtension::Parse(std::string_view text) {
  if (NestsTooDeep(text)) return nullptr;
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return nullptr;
  return value;
}

std::string JsonExtension::ToJson(const Json& value) {
  // With the default handler, dump would throw on bytes that are not UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonExtension::TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_float()) return fmt::format("{}", value.get<double>());
  return value.is_null() ? "" : ToJson(value);
}

const Json& JsonExtension::Field(const Json& self, const std::string& key) {
  // Static, because a reference to it is returned. A reference to a found member lasts only as
  // long as `self`.
  static const Json kAbsent;
  const auto found = self.find(key);
  return found == self.end() ? kAbsent : *found;
}

std::string JsonExtension::TryGetString(const Json& self, const std::string& key,
                                        const std::string& defvalue) {
  const Json& field = Field(self, key);
  // A member that is present but null also gives the default.
  return field.is_null() ? defvalue : TextOf(field);
}

bool JsonExtension::TryGetBool(const Json& self, const std::string& key, bool defvalue) {
  return ParseBool(TryGetString(self, key)).value_or(defvalue);
}

int JsonExtension::TryGetInt(const Json& self, const std::string& key, int defvalue) {
  return ParseNumber<int>(TryGetString(self, key)).value_or(defvalue);
}

float JsonExtension::TryGetFloat(const Json& self, const std::string& key, float defvalue) {
  return ParseNumber<float>(TryGetString(self, key)).value_or(defvalue);
}

double JsonExtension::TryGetDouble(const Json& self, const std::string& key, double defvalue) {
  return ParseNumber<double>(TryGetString(self, key)).value_or(defvalue);
}

bool JsonExtension::TryGetBoolBy_1_0(const Json& self, const std::string& key, bool defvalue) {
  // The default serves only here, as for the null of a failed Parse.
  if (!self.is_object()) return defvalue;
  const std::string text = TryGetString(self, key);
  if (text != "1" && text != "0") LogUtils::LogError("转换失败，数据异常：" + text, true);
  // The text is compared, so 1 and "1" are both true, but a JSON true becomes "True" and reads as
  // false.
  return text == "1";
}
