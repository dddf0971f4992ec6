#include "pack/theme.h"

#include <cctype>

#include "engine/templates/component_type.h"
#include "pack/strings.h"

namespace pack {
namespace {

using engine::Element;

constexpr int kDeepest = 48;

std::optional<std::string> Remove(Element& element, std::string_view attribute) {
  const std::string* found = element.Find(attribute);
  if (!found) return std::nullopt;
  std::string value = *found;
  std::erase_if(element.attributes, [&](const auto& each) { return each.first == attribute; });
  return value;
}

/// Where `use` is, and where the part that holds it was placed.
std::string PlaceOf(const Element& use) {
  return fmt::format("{}:{}", use.file, use.line) + (use.placedAt.empty() ? "" : ", " + use.placedAt);
}

/// A style's elements are reported at their own lines, and at the one that uses the style.
void MarkPlaced(Element& element, const std::string& place) {
  element.placedAt = place;
  for (Element& child : element.children) MarkPlaced(child, place);
}

/// Fills a part's body in for one use. Mistakes in it are then reported at their own line, and at that use.
void Substitute(Element& element, const Element& arguments) {
  element.placedAt = PlaceOf(arguments);
  for (auto& [name, value] : element.attributes) {
    for (size_t at = value.find('$'); at != std::string::npos; at = value.find('$', at)) {
      size_t end = at + 1;
      while (end < value.size() && std::isalnum(static_cast<unsigned char>(value[end]))) ++end;
      const std::string* argument = arguments.Find(value.substr(at + 1, end - at - 1));
      if (!argument)
        element.Fail(fmt::format("{} has no parameter {}", arguments.tag, value.substr(at, end - at)));
      value.replace(at, end - at, *argument);
      at += argument->size();
    }
  }
  std::erase_if(element.children, [&](Element& child) {
    Substitute(child, arguments);
    const std::string condition = Remove(child, "if").value_or("true");
    return condition.empty() || condition == "false";
  });
}

bool FillSlot(Element& element, std::vector<Element>& content) {
  for (auto child = element.children.begin(); child != element.children.end(); ++child) {
    if (child->tag == "Slot") {
      element.children.insert(element.children.erase(child), content.begin(), content.end());
      return true;
    }
    if (FillSlot(*child, content)) return true;
  }
  return false;
}

}  // namespace

void Theme::Add(const Element& root) {
  const std::map<std::string, Definitions*> kinds{
      {"color", &colors_}, {"style", &styles_}, {"part", &parts_}};
  for (Element definition : root.children) {
    const std::optional<std::string> name = Remove(definition, "name");
    if (!kinds.contains(definition.tag) || !name) definition.Fail("expected a named color, style or part");
    if (definition.tag == "part" && definition.children.size() != 1) definition.Fail("a part has one root");
    // Parts are expanded before components are looked up, so such a part would hide its component everywhere.
    if (definition.tag == "part" && engine::ComponentType::Named(*name))
      definition.Fail(*name + " is the name of a component: give the part another");
    if (definition.tag == "color" && !definition.Find("value")) definition.Fail("a color needs a value");
    if (!kinds.at(definition.tag)->emplace(*name, definition).second)
      definition.Fail(*name + " is defined twice");
  }
}

bool Theme::IsObject(const Element& element) const {
  return element.Find("name") || parts_.contains(element.tag);
}

/// Lays `top` over `base`. Its attributes and fields win, also in a component that both have.
void Theme::Overlay(Element& base, Element top) const {
  for (auto& [name, value] : top.attributes) {
    const std::string* inherited = name == "style" ? base.Find(name) : nullptr;
    base.Set(name, inherited ? *inherited + " " + value : value);
  }
  const size_t inherited = base.children.size();
  for (Element& child : top.children) {
    size_t same = 0;
    while (same < inherited && (base.children[same].tag != child.tag || IsObject(base.children[same])))
      ++same;
    if (same == inherited || IsObject(child)) {
      base.children.push_back(std::move(child));
    } else if (std::islower(static_cast<unsigned char>(child.tag[0]))) {
      base.children[same] = std::move(child);
    } else {
      Overlay(base.children[same], std::move(child));
    }
  }
  base.file = top.file;
  base.line = top.line;
  base.placedAt = top.placedAt;
}

Element Theme::Expand(Element source) const {
  Element expanded = ExpandParts(std::move(source), 0);
  ResolveNames(expanded);
  return expanded;
}

Element Theme::ExpandParts(Element element, int depth) const {
  if (depth > kDeepest) element.Fail(element.tag + " contains itself");
  const auto part = parts_.find(element.tag);
  if (part == parts_.end()) {
    element = Styled(std::move(element), 0);
    for (Element& child : element.children) child = ExpandParts(std::move(child), depth + 1);
    return element;
  }

  Element arguments{
      .tag = element.tag, .file = element.file, .line = element.line, .placedAt = element.placedAt};
  for (const auto& [name, fallback] : part->second.attributes)
    arguments.Set(name, Remove(element, name).value_or(fallback));
  Element body = part->second.children.front();
  Substitute(body, arguments);

  // Objects go to the slot; components and fields join the part's root.
  std::vector<Element> objects, others;
  for (Element& child : element.children) {
    (IsObject(child) ? objects : others).push_back(std::move(child));
  }
  if (!FillSlot(body, objects)) body.children.insert(body.children.end(), objects.begin(), objects.end());
  element.children = std::move(others);
  Overlay(body, std::move(element));
  return ExpandParts(std::move(body), depth + 1);
}

Element Theme::Styled(Element element, int depth) const {
  if (depth > kDeepest) element.Fail("a style contains itself");
  Element result{.tag = element.tag};
  for (const std::string& name : Words(Remove(element, "style").value_or(""))) {
    if (!styles_.contains(name)) element.Fail("there is no style " + name);
    Element style = Styled(styles_.at(name), depth + 1);
    MarkPlaced(style, PlaceOf(element));
    Overlay(result, std::move(style));
  }
  Overlay(result, std::move(element));
  return result;
}

void Theme::ResolveNames(Element& element) const {
  for (auto& [attribute, value] : element.attributes) {
    if (value.starts_with('@')) {
      std::vector<std::string> colors = Split(value, ';');
      for (std::string& color : colors)
        color = color.starts_with('@') ? ColorOf(element, color.substr(1)) : color;
      value = fmt::to_string(fmt::join(colors, "; "));
    } else if (value.starts_with("text::")) {
      std::vector<std::string> names = Split(value, ';');
      for (std::string& name : names) {
        const std::optional<std::string> id = texts_.IdOf(name);
        if (!id) element.Fail("there is no text " + name);
        name = attribute == "text" ? "<L>" + *id + "</L>" : *id;
      }
      value = fmt::to_string(fmt::join(names, "; "));
    }
  }
  for (Element& child : element.children) ResolveNames(child);
}

/// "ink", or "ink/40" for 40 % of it.
std::string Theme::ColorOf(const Element& element, const std::string& name) const {
  const std::vector<std::string> pieces = Split(name, '/');
  const std::optional<int> percent = pieces.size() == 2 ? ParseInt(pieces[1]) : 100;
  if (pieces.empty() || !colors_.contains(pieces[0]) || !percent) element.Fail("there is no colour " + name);
  const std::string& value = *colors_.at(pieces[0]).Find("value");
  return pieces.size() == 1 ? value : fmt::format("{}{:02X}", value.substr(0, 7), *percent * 255 / 100);
}

}  // namespace pack
