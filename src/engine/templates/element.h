// One XML element of a template, with the place in the sources that it came from.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A template cannot be read or built.
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string inFile, int atLine, std::string why);

  std::string file;
  int line;
  std::string reason;
};

struct Element {
  /// The document's root. `file` is what errors will name.
  static Element Parse(std::string_view xml, const std::string& file);
  std::string ToXml() const;

  /// Null when it has no such attribute.
  const std::string* Find(std::string_view attribute) const;
  void Set(std::string_view attribute, std::string value);
  /// At its own place, followed by those that placed the part it came from.
  [[noreturn]] void Fail(std::string reason) const;

  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Element> children;
  std::string file;
  int line = 1;
  /// Where the part or style that it comes from was used, "a.xml:2", then where that use's own part was;
  /// empty for an element written where it is.
  std::string placedAt;
};

}  // namespace engine
