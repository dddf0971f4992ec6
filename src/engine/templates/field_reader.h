// Reads the attributes of one template element into typed fields, and resolves the names in them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/element.h"
#include "engine/text/font.h"

namespace engine {

/// Finds the assets that templates name. Nothing means there is no such asset.
class AssetLibrary {
 public:
  virtual SpritePtr FindSprite(const std::string& name) = 0;
  /// A library that only checks names answers with a null clip.
  virtual std::optional<AudioClipPtr> FindClip(const std::string& name) = 0;
  virtual FontPtr FindFont(const std::string& name) = 0;

 protected:
  ~AssetLibrary() = default;
};

/// Every mistake throws `TemplateError`.
class FieldReader {
 public:
  /// Tells whether an object is of the kind that a reference wants.
  using Kind = bool (*)(const SceneObject&);

  FieldReader(const Element& element, SceneObject& object, AssetLibrary& assets)
      : element_(element), object_(object), assets_(assets), taken_(element.attributes.size()) {}

  /// A reader for a struct written as an element inside this one.
  FieldReader Inner(const Element& element) const { return {element, object_, assets_}; }
  /// The attribute's text, or null.
  const std::string* Take(std::string_view field);
  /// The child element named after a field, or null.
  const Element* TakeElement(std::string_view field);
  /// Fails on an attribute or a field element that nothing took.
  void Finish() const;
  [[noreturn]] void Fail(const std::string& reason) const;

  void Parse(std::string_view text, bool& value) const;
  void Parse(std::string_view text, int& value) const;
  void Parse(std::string_view text, int64_t& value) const;
  void Parse(std::string_view text, float& value) const;
  void Parse(std::string_view text, double& value) const;
  void Parse(std::string_view text, std::string& value) const { value = text; }
  /// One number stands for all; a Vec3 given two has z = 0.
  void Parse(std::string_view text, Vec2& value) const;
  void Parse(std::string_view text, Vec3& value) const;
  /// "all", "sideways upright" or "left top right bottom".
  void Parse(std::string_view text, Insets& value) const;
  void Parse(std::string_view text, Color& value) const;
  void Parse(std::string_view text, SpritePtr& value) const;
  void Parse(std::string_view text, AudioClipPtr& value) const;
  void Parse(std::string_view text, FontPtr& value) const;
  std::vector<float> Numbers(std::string_view text) const;
  /// The items of a list, which ';' separates.
  static std::vector<std::string_view> Items(std::string_view text);

  /// "." is the element's own object. Any other path starts at the nearest object of its first name:
  /// among the descendants, or else among those of each ancestor in turn.
  SceneObject& Resolve(std::string_view path, Kind kind) const;
  /// The nearest descendant that is named after the field.
  SceneObject& ResolveByFieldName(Kind kind) const;

 private:
  SceneObject* Search(SceneObject& scope, std::string_view path, Kind kind) const;
  template <class T>
  T ParseNumber(std::string_view text) const;

  const Element& element_;
  SceneObject& object_;
  AssetLibrary& assets_;
  std::vector<bool> taken_;
  std::vector<const Element*> takenElements_;
  std::string_view field_;
};

}  // namespace engine
