/*
 * Converts the text of one element's attributes into typed values and finds the scene objects they
 * name. Take and TakeElement hand out an attribute or child and mark it as used; Finish then fails
 * on leftover attributes and field elements, which catches misspelt names. Both also store the
 * name in field_, which Fail puts in its message and ResolveByFieldName searches for, so they must
 * come before the parsing or resolving of that field.
 */
#include "engine/templates/field_reader.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace engine {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    std::string_view piece = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    while (piece.starts_with(' ')) piece.remove_prefix(1);
    while (piece.ends_with(' ')) piece.remove_suffix(1);
    // Drops empty pieces, so "a; b;;" gives two items and runs of spaces between numbers do no
    // harm.
    if (!piece.empty()) pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace

const std::string* FieldReader::Take(std::string_view field) {
  field_ = field;
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (taken_[i] || element_.attributes[i].first != field) continue;
    taken_[i] = true;
    return &element_.attributes[i].second;
  }
  return nullptr;
}

const Element* FieldReader::TakeElement(std::string_view field) {
  field_ = field;
  // Finds the first child of that tag. A second one stays untaken, and Finish rejects it.
  const auto found = std::ranges::find(element_.children, field, &Element::tag);
  return found == element_.children.end() ? nullptr : takenElements_.emplace_back(&*found);
}

void FieldReader::Finish() const {
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (!taken_[i])
      element_.Fail(fmt::format("{} has no field {}", element_.tag, element_.attributes[i].first));
  }
  for (const Element& child : element_.children) {
    // A tag that starts with a capital is not a field and passes here. The cast keeps islower
    // defined for bytes above 127.
    const bool isField = std::islower(static_cast<unsigned char>(child.tag[0]));
    if (isField && std::ranges::count(takenElements_, &child) == 0) {
      child.Fail(fmt::format("{} has no field {}", element_.tag, child.tag));
    }
  }
}

void FieldReader::Fail(const std::string& reason) const {
  element_.Fail(fmt::format("{}.{}: {}", element_.tag, field_, reason));
}

template <class T>
T FieldReader::ParseNumber(std::string_view text) const {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The comparison is false for NaN and infinity too, so a floating value has to be finite and at
  // most 1e9 in size; integers are limited only by their type.
  const bool sound = std::is_integral_v<T> || std::abs(static_cast<double>(value)) <= 1e9;
  // from_chars stops at the first character it cannot use, so the end check refuses "12px", and
  // "1.5" for an int.
  if (error != std::errc() || end != text.data() + text.size() || !sound)
    Fail(fmt::format("'{}' is not a number", text));
  return value;
}

void FieldReader::Parse(std::string_view text, int& value) const { value = ParseNumber<int>(text); }
void FieldReader::Parse(std::string_view text, int64_t& value) const { value = ParseNumber<int64_t>(text); }
void FieldReader::Parse(std::string_view text, float& value) const { value = ParseNumber<float>(text); }
void FieldReader::Parse(std::string_view text, double& value) const { value = ParseNumber<double>(text); }

void FieldReader::Parse(std::string_view text, bool& value) const {
  if (text != "true" && text != "false") Fail("must be true or false");
  value = text == "true";
}

std::vector<std::string_view> FieldReader::Items(std::string_view text) { return Split(text, ';'); }

std::vector<float> FieldReader::Numbers(std::string_view text) const {
  std::vector<float> numbers;
  for (const std::string_view word : Split(text, ' ')) numbers.push_back(ParseNumber<float>(word));
  if (numbers.empty()) Fail("needs a number");
  return numbers;
}

void FieldReader::Parse(std::string_view text, Vec2& value) const {
  const std::vector<float> n = Numbers(text);
  if (n.size() > 2) Fail("takes one or two numbers");
  value = {n.front(), n.back()};
}

void FieldReader::Parse(std::string_view text, Vec3& value) const {
  const std::vector<float> n = Numbers(text);
  if (n.size() > 3) Fail("takes at most three numbers");
  value = n.size() == 1 ? Vec3(n[0]) : Vec3(n[0], n[1], n.size() == 3 ? n[2] : 0);
}

void FieldReader::Parse(std::string_view text, Insets& value) const {
  const std::vector<float> n = Numbers(text);
  if (n.size() == 3 || n.size() > 4) Fail("takes one, two or four numbers");
  // The remainder repeats short lists: "10 20" gives left n[0] = 10, top n[1] = 20, right n[2 % 2]
  // = 10 and bottom n[3 % 2] = 20. Three numbers would give bottom the left value, so they fail
  // above.
  value = {.left = n[0], .bottom = n[3 % n.size()], .right = n[2 % n.size()], .top = n[1 % n.size()]};
}

void FieldReader::Parse(std::string_view text, Color& value) const {
  const std::optional<Color> color = Color::Parse(text);
  if (!color) Fail(fmt::format("'{}' is not a colour", text));
  value = *color;
}

void FieldReader::Parse(std::string_view text, SpritePtr& value) const {
  value = text.empty() ? nullptr : assets_.FindSprite(std::string(text));
  if (!value && !text.empty()) Fail(fmt::format("there is no sprite {}", text));
}

void FieldReader::Parse(std::string_view text, AudioClipPtr& value) const {
  const std::optional<AudioClipPtr> clip = assets_.FindClip(std::string(text));
  if (!clip) Fail(fmt::format("there is no clip {}", text));
  value = *clip;
}

void FieldReader::Parse(std::string_view text, FontPtr& value) const {
  value = assets_.FindFont(std::string(text));
  if (!value) Fail(fmt::format("there is no font {}", text));
}

// Goes through the tree level by level from scope itself, so the match nearest to scope wins. For
// "Panel/Label" it looks for an object named Panel, then lets Find follow Label from there; a
// Panel whose Label is absent or of the wrong kind is passed over.
SceneObject* FieldReader::Search(SceneObject& scope, std::string_view path, Kind kind) const {
  const size_t slash = path.find('/');
  for (std::vector level{&scope}; !level.empty();) {
    std::vector<SceneObject*> below;
    SceneObject* match = nullptr;
    for (SceneObject* object : level) {
      for (const auto& child : object->ownedChildren()) below.push_back(child.get());
      if (object->name() != path.substr(0, slash)) continue;
      SceneObject* end =
          slash == std::string_view::npos ? object : object->Find(path.substr(slash + 1)).get();
      if (!end || !kind(*end)) continue;
      // Two matches on one level are equally near, so the path is refused rather than settled by
      // child order.
      if (match) Fail(fmt::format("{} could be {} or {}", path, match->path(), end->path()));
      match = end;
    }
    if (match) return match;
    level = std::move(below);
  }
  return nullptr;
}

SceneObject& FieldReader::Resolve(std::string_view path, Kind kind) const {
  if (path == "." && kind(object_)) return object_;
  // Widens the scope one ancestor at a time, so a match under a nearer ancestor hides those
  // further out.
  for (Ref<SceneObject> scope = object_; scope; scope = scope->parent()) {
    if (SceneObject* found = Search(*scope, path, kind)) return *found;
  }
  Fail(fmt::format("there is no object {} with the component it needs", path));
}

SceneObject& FieldReader::ResolveByFieldName(Kind kind) const {
  SceneObject* found = Search(object_, field_, kind);
  if (!found) Fail("is not set, and no descendant of that name has the component it needs");
  return *found;
}

}  // namespace engine
