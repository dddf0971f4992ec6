/*
 * Turns a parsed template into a tree of scene objects, and copies such trees. Both jobs take two
 * passes: a recursive walk makes the objects and components and queues an entry for each
 * component, then the queue is run to fill in their fields. The tree must stay alive between the
 * passes, as the queues refer to its components. A built tree is handed back outside the scene,
 * while a copy is added to it once its fields are set.
 */
#include "engine/templates/template.h"

#include <cctype>

#include "engine/scene/scene.h"
#include "engine/templates/component_type.h"

namespace engine {
namespace {

// The tag of an object with no component of its own; another tag on a named element names a
// component type.
constexpr std::string_view kBareObject = "Object";

struct AnchorPreset {
  std::string_view name;
  Vec2 min, max;
};

// Anchors are fractions of the parent with y up, so the top is 1. Where min and max differ on an
// axis, the rectangle stretches along it.
const AnchorPreset kPresets[] = {
    {"center", {.5, .5}, {.5, .5}}, {"top", {.5, 1}, {.5, 1}},       {"bottom", {.5, 0}, {.5, 0}},
    {"left", {0, .5}, {0, .5}},     {"right", {1, .5}, {1, .5}},     {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},  {"bottom-left", {0, 0}, {0, 0}}, {"bottom-right", {1, 0}, {1, 0}},
    {"fill", {0, 0}, {1, 1}},       {"fill-top", {0, 1}, {1, 1}},    {"fill-bottom", {0, 0}, {1, 0}},
    {"fill-left", {0, 0}, {0, 1}},  {"fill-right", {1, 0}, {1, 1}},  {"fill-x", {0, .5}, {1, .5}},
    {"fill-y", {.5, 0}, {.5, 1}},
};

// The order lets the specific attribute win: `at` sets anchors and pivot, `anchor` replaces just
// the anchors, and `pivot` comes last. With `at` as "fill-top" the pivot becomes (.5, 1), the
// middle of the top edge.
void ReadAnchors(FieldReader& reader, LayoutRect::Placement& placement) {
  if (const std::string* at = reader.Take("at")) {
    const auto* preset = std::ranges::find(kPresets, *at, &AnchorPreset::name);
    if (preset == std::end(kPresets)) reader.Fail("there is no place " + *at);
    placement.anchorMin = preset->min;
    placement.anchorMax = preset->max;
    placement.pivot = (preset->min + preset->max) / 2.0f;
  }
  if (const std::string* anchors = reader.Take("anchor")) {
    const std::vector<float> n = reader.Numbers(*anchors);
    if (n.size() != 2 && n.size() != 4) reader.Fail("takes two or four numbers");
    // Two numbers give a single point, since n[size - 2] is then n[0]; with four, the last two are
    // the upper corner.
    placement.anchorMin = {n[0], n[1]};
    placement.anchorMax = {n[n.size() - 2], n.back()};
  }
  if (const std::string* pivot = reader.Take("pivot")) reader.Parse(*pivot, placement.pivot);
}

LayoutRect::Placement ReadPlacement(FieldReader& reader) {
  LayoutRect::Placement placement;
  Insets inset;
  const auto read = [&](std::string_view name, auto& value) {
    if (const std::string* text = reader.Take(name)) reader.Parse(*text, value);
  };
  ReadAnchors(reader, placement);
  // Later reads overwrite earlier ones, so `width` and `height` override their half of `size`, and
  // `euler` overrides `rotate`.
  read("pos", placement.anchoredPosition);
  read("size", placement.sizeDelta);
  read("width", placement.sizeDelta.x);
  read("height", placement.sizeDelta.y);
  read("inset", inset);
  read("scale", placement.scale);
  read("rotate", placement.eulerAngles.z);
  read("euler", placement.eulerAngles);
  // On a stretched axis the inset replaces any size given; on the others it is ignored. With a low
  // inset of 10, a total of 30 and a pivot of .5, the size delta is -30 and the position moves by
  // 10 - 15 = -5.
  for (const int axis : {0, 1}) {
    if (placement.anchorMin[axis] == placement.anchorMax[axis]) continue;
    placement.sizeDelta[axis] = -inset.total()[axis];
    placement.anchoredPosition[axis] += inset.low()[axis] - inset.total()[axis] * placement.pivot[axis];
  }
  return placement;
}

/// Makes every object and component first and fills in the fields after, since they refer to each other.
class Builder {
 public:
  explicit Builder(AssetLibrary& assets) : assets_(assets) {}

  std::unique_ptr<SceneObject> MakeObject(const Element& element) {
    if (!element.Find("name")) element.Fail("an object needs a name");
    auto object = std::make_unique<SceneObject>(*element.Find("name"));
    FieldReader reader(element, *object, assets_);
    reader.Take("name");
    object->rect().SetPlacement(ReadPlacement(reader));
    bool active = true;
    if (const std::string* text = reader.Take("active")) reader.Parse(*text, active);
    object->SetActive(active);
    // The object's own attributes are taken by now, so what is left belongs to the component,
    // whose queued reader is finished in `ReadFields`. A bare object has no component, so its
    // reader is finished here.
    element.tag == kBareObject ? reader.Finish() : MakeComponent(element, *object, reader);

    for (const Element& child : element.children) {
      if (std::islower(static_cast<unsigned char>(child.tag[0]))) continue;  // A field.
      // A name makes the child an object of its own, built by recursion; without one it is a
      // further component of this object.
      if (child.Find("name")) {
        object->Adopt(MakeObject(child));
        continue;
      }
      for (const Element& inner : child.children) {
        if (std::isupper(static_cast<unsigned char>(inner.tag[0])))
          child.Fail("only a named element has children");
      }
      MakeComponent(child, *object, FieldReader(child, *object, assets_));
    }
    return object;
  }

  // Call it once the whole tree is made, so that fields can refer to objects further down.
  void ReadFields() {
    for (auto& [type, component, reader] : unread_) {
      type.read(component, reader);
      reader.Finish();
    }
  }

 private:
  struct Unread {
    const ComponentType& type;
    Component& component;
    FieldReader reader;
  };

  void MakeComponent(const Element& element, SceneObject& object, const FieldReader& reader) {
    const ComponentType* type = ComponentType::Named(element.tag);
    if (!type) element.Fail("there is no component " + element.tag);
    unread_.push_back({*type, object.Add(type->create()), reader});
  }

  AssetLibrary& assets_;
  std::vector<Unread> unread_;
};

// Works in the same two passes as `Builder`. `counterparts_` leads from each original object or
// copied component to its twin, and must be complete before `type.copy` receives it.
class Copier {
 public:
  std::unique_ptr<SceneObject> CopyTree(const SceneObject& original) {
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->rect().SetPlacement(original.rect().placement());
    copy->SetActive(original.activeSelf());
    counterparts_[&original] = copy.get();
    for (const auto& component : original.ownedComponents()) {
      const ComponentType* type = ComponentType::Of(*component);
      // An unregistered component is left out, and gets no counterpart either.
      if (!type) continue;
      Component& twin = copy->Add(type->create());
      counterparts_[component.get()] = &twin;
      uncopied_.push_back({*type, *component, twin});
    }
    for (const auto& child : original.ownedChildren()) copy->Adopt(CopyTree(*child));
    return copy;
  }

  void CopyFields() const {
    for (const auto& [type, from, to] : uncopied_) type.copy(from, to, counterparts_);
  }

 private:
  struct Uncopied {
    const ComponentType& type;
    const Component& from;
    Component& to;
  };

  Counterparts counterparts_;
  std::vector<Uncopied> uncopied_;
};

}  // namespace

std::unique_ptr<SceneObject> BuildTemplate(const Element& root, AssetLibrary& assets) {
  Builder builder(assets);
  std::unique_ptr<SceneObject> tree = builder.MakeObject(root);
  builder.ReadFields();
  return tree;
}

Ref<SceneObject> AddToScene(std::unique_ptr<SceneObject> tree, const Ref<SceneObject>& parent) {
  // Without a parent the tree goes under the root of the current scene.
  return (parent ? *parent : Scene::Current().root()).Adopt(std::move(tree));
}

Ref<SceneObject> Instantiate(const SceneObject& original, const Ref<SceneObject>& parent) {
  Copier copier;
  std::unique_ptr<SceneObject> copy = copier.CopyTree(original);
  copier.CopyFields();
  return AddToScene(std::move(copy), parent);
}

}  // namespace engine
