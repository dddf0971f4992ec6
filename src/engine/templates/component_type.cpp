/*
 * Holds the table that leads from a name or a live component to the functions that create, read
 * and copy its type. Register fills it during static initialisation, through the constants that
 * REGISTER_COMPONENT defines; Named and Of only look things up.
 */
#include "engine/templates/component_type.h"

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/templates/register.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

struct Register {
  std::map<std::string_view, ComponentType> byName;
  // Points into byName, whose nodes stay put when more are added; a container that moves its
  // entries would leave these dangling.
  std::unordered_map<std::type_index, const ComponentType*> byType;
};

// A local static is built on first use, so registrations in other source files work in whatever
// order their constants are initialised.
Register& TheRegister() {
  static Register types;
  return types;
}

}  // namespace

const ComponentType* ComponentType::Named(std::string_view name) {
  const auto found = TheRegister().byName.find(name);
  return found == TheRegister().byName.end() ? nullptr : &found->second;
}

const ComponentType* ComponentType::Of(const Component& component) {
  // typeid gives the object's exact class, so an unregistered subclass of a registered one yields
  // null.
  const auto found = TheRegister().byType.find(typeid(component));
  return found == TheRegister().byType.end() ? nullptr : found->second;
}

bool ComponentType::Register(std::string_view name, std::type_index type, ComponentType functions) {
  const auto [entry, added] = TheRegister().byName.emplace(name, functions);
  if (!added) throw std::logic_error("two components are registered as " + std::string(name));
  TheRegister().byType[type] = &entry->second;
  return true;
}

// The engine's own stand here, where the linker cannot drop them.
REGISTER_COMPONENT(AudioSource);
REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(GridLayout);
REGISTER_COMPONENT(HorizontalLayout);
REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(InputField);
REGISTER_COMPONENT(LayoutItem);
REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(RecyclingList);
REGISTER_COMPONENT(ScrollView);
REGISTER_COMPONENT(SizeFitter);
REGISTER_COMPONENT(Slider);
REGISTER_COMPONENT(SpriteMask);
REGISTER_COMPONENT(Text);
REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);
REGISTER_COMPONENT(VerticalLayout);

}  // namespace engine
