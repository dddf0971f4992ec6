// REGISTER_COMPONENT, and the reading and copying that it derives from a class's TEMPLATE_FIELDS.
#pragma once

#include <boost/describe/bases.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/templates/component_type.h"
#include "engine/templates/field_reader.h"

/// In the class's source file: lets templates name it, and copies keep it.
#define REGISTER_COMPONENT(Class) \
  [[maybe_unused]] static const bool k##Class##IsRegistered = ::engine::fields::Register<Class>(#Class)

namespace engine::fields {

template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

// mod_any_access takes in private and protected members. Inherited ones are not listed, which is
// why ReadAll and Copy walk Bases as well.
template <class T>
using Members = boost::describe::describe_members<T, boost::describe::mod_any_access>;
template <class T>
using Bases = boost::describe::describe_bases<T, boost::describe::mod_any_access>;

// Passed as the Kind that a search tests objects with, so a path skips objects that lack a T.
template <class T>
bool IsOfKind(const SceneObject& object) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return true;
  } else {
    return object.Peek<T>() != nullptr;
  }
}

template <class T>
Ref<T> TargetOn(SceneObject& object) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return object;
  } else {
    return object.Get<T>();
  }
}

// Values that are written in an attribute.

template <class T>
void Parse(const FieldReader& reader, std::string_view text, T& value) {
  if constexpr (std::is_enum_v<T>) {
    if (!boost::describe::enum_from_string(std::string(text).c_str(), value)) {
      reader.Fail("there is no value " + std::string(text));
    }
  } else {
    reader.Parse(text, value);
  }
}

template <class T>
void Parse(const FieldReader& reader, std::string_view text, Ref<T>& value) {
  value = TargetOn<T>(reader.Resolve(text, IsOfKind<T>));
}

template <class T>
void Parse(const FieldReader& reader, std::string_view text, OptionalRef<T>& value) {
  // Empty text leaves the reference as it was. The cast selects the Ref overload; without it this
  // function would call itself without end.
  if (!text.empty()) Parse(reader, text, static_cast<Ref<T>&>(value));
}

template <class T>
void Parse(const FieldReader& reader, std::string_view text, std::vector<T>& values) {
  // A given list replaces the defaults instead of adding to them.
  values.clear();
  for (const std::string_view item : FieldReader::Items(text)) Parse(reader, item, values.emplace_back());
}

// Fields.

template <class T>
void ReadAll(FieldReader& reader, T& value);

// Takes the reader by value: each nested element gets its own record of what was taken, checked as
// soon as its fields are read. ReadAll alone does not call Finish, so whoever reads a whole
// component has to.
template <class T>
void ReadElement(FieldReader reader, T& value) {
  ReadAll(reader, value);
  reader.Finish();
}

// A field that the template leaves out keeps the value it has. Described structs come from a child
// element, other values from an attribute.
template <class T>
void Read(FieldReader& reader, std::string_view name, T& value) {
  if constexpr (Described<T>) {
    if (const Element* element = reader.TakeElement(name)) ReadElement(reader.Inner(*element), value);
  } else {
    if (const std::string* text = reader.Take(name)) Parse(reader, *text, value);
  }
}

// A plain Ref must end up set: without an attribute, the nearest object named after the field is
// used, and failing that the read throws. An OptionalRef matches the general Read above and may be
// left out.
template <class T>
void Read(FieldReader& reader, std::string_view name, Ref<T>& value) {
  const std::string* path = reader.Take(name);
  value = TargetOn<T>(path ? reader.Resolve(*path, IsOfKind<T>) : reader.ResolveByFieldName(IsOfKind<T>));
}

template <Described T>
void Read(FieldReader& reader, std::string_view name, std::vector<T>& values) {
  if (const Element* list = reader.TakeElement(name)) {
    values.clear();
    // Each child is one item, whatever its tag.
    for (const Element& item : list->children) ReadElement(reader.Inner(item), values.emplace_back());
  }
}

template <class T>
void ReadAll(FieldReader& reader, T& value) {
  boost::mp11::mp_for_each<Bases<T>>([&]<class Base>(Base) { ReadAll<typename Base::type>(reader, value); });
  boost::mp11::mp_for_each<Members<T>>([&](auto member) {
    std::string_view name = member.name;
    // The member speed_ is written speed in a template.
    if (name.ends_with('_')) name.remove_suffix(1);
    Read(reader, name, value.*member.pointer);
  });
}

// Copies. A reference into the copied tree follows it; any other stays as it is.

template <class T>
void Copy(const T& from, T& to, const Counterparts& counterparts) {
  if constexpr (Described<T>) {
    boost::mp11::mp_for_each<Bases<T>>(
        [&]<class Base>(Base) { Copy<typename Base::type>(from, to, counterparts); });
    boost::mp11::mp_for_each<Members<T>>(
        [&](auto member) { Copy(from.*member.pointer, to.*member.pointer, counterparts); });
  } else if constexpr (requires { from.lifeline(); }) {
    const auto found = counterparts.find(from.get());
    to = found == counterparts.end() ? from : T(static_cast<decltype(from.get())>(found->second));
  } else if constexpr (requires { to.emplace_back(); }) {
    // Elements are copied one by one because a plain assignment would leave references inside them
    // pointing at the original tree. A std::string has no emplace_back and so is assigned whole.
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) Copy(from[i], to[i], counterparts);
  } else {
    to = from;
  }
}

template <Described T>
bool Register(std::string_view name) {
  return ComponentType::Register(
      name, typeid(T),
      {.create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); },
       .read = [](Component& component, FieldReader& reader) { ReadAll(reader, static_cast<T&>(component)); },
       .copy =
           [](const Component& from, Component& to, const Counterparts& counterparts) {
             // The casts are unchecked: both components must be of the type this entry was
             // registered for.
             Copy(static_cast<const T&>(from), static_cast<T&>(to), counterparts);
           }});
}

}  // namespace engine::fields
