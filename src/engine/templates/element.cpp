/*
 * Turns template XML into a tree of Elements that know their file and line, and turns such a tree
 * back into XML. Parse lets pugixml check the syntax, then Reader walks the nodes depth first,
 * counting line breaks as it goes. Errors from either step leave as TemplateError; Fail adds where
 * the element was placed.
 */
#include "engine/templates/element.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace engine {
namespace {

// The root is at depth 0, so 65 levels pass and the next one fails, which bounds the recursion in
// Read.
constexpr int kDeepest = 64;

class Reader {
 public:
  Reader(std::string_view xml, const std::string& file) : xml_(xml), file_(file) {}

  /// Offsets must be asked for in rising order.
  int LineAt(ptrdiff_t offset) {
    const size_t end = std::clamp<ptrdiff_t>(offset, std::ssize(xml_.substr(0, counted_)), std::ssize(xml_));
    line_ += static_cast<int>(std::ranges::count(xml_.substr(counted_, end - counted_), '\n'));
    counted_ = end;
    return line_;
  }

  Element Read(pugi::xml_node node, int depth) {
    Element element{.tag = node.name(), .file = file_, .line = LineAt(node.offset_debug())};
    // parse_default drops comments and blank text, so what is caught here is real text or CDATA.
    if (node.type() != pugi::node_element) element.Fail("text belongs in an attribute");
    if (depth > kDeepest) element.Fail("elements are nested too deeply");
    for (const pugi::xml_attribute attribute : node.attributes()) {
      // pugixml accepts a repeated attribute, so the check is made here.
      if (element.Find(attribute.name())) element.Fail(fmt::format("{} is given twice", attribute.name()));
      element.attributes.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node child : node.children()) element.children.push_back(Read(child, depth + 1));
    return element;
  }

 private:
  std::string_view xml_;
  const std::string& file_;
  size_t counted_ = 0;
  int line_ = 1;
};

void Write(const Element& element, pugi::xml_node parent) {
  pugi::xml_node node = parent.append_child(element.tag.c_str());
  for (const auto& [name, value] : element.attributes) node.append_attribute(name.c_str()) = value.c_str();
  for (const Element& child : element.children) Write(child, node);
}

}  // namespace

TemplateError::TemplateError(std::string inFile, int atLine, std::string why)
    : std::runtime_error(fmt::format("{}:{}: {}", inFile, atLine, why)),
      file(std::move(inFile)),
      line(atLine),
      reason(std::move(why)) {}

void Element::Fail(std::string reason) const {
  if (!placedAt.empty()) reason += fmt::format(" (placed at {})", placedAt);
  throw TemplateError(file, line, std::move(reason));
}

Element Element::Parse(std::string_view xml, const std::string& file) {
  Reader reader(xml, file);
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) throw TemplateError(file, reader.LineAt(result.offset), result.description());
  return reader.Read(document.document_element(), 0);
}

std::string Element::ToXml() const {
  pugi::xml_document document;
  Write(*this, document);  // NOLINT(cppcoreguidelines-slicing): a node is a handle to the document
  std::ostringstream out;
  document.save(out, "", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

const std::string* Element::Find(std::string_view attribute) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute) return &value;
  }
  return nullptr;
}

// A replaced attribute moves to the end, so ToXml writes it last.
void Element::Set(std::string_view attribute, std::string value) {
  std::erase_if(attributes, [&](const auto& old) { return old.first == attribute; });
  attributes.emplace_back(attribute, std::move(value));
}

}  // namespace engine
