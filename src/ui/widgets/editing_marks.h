// Marks for editing tools. They do nothing in the running game.
#pragma once

#include "engine/prelude.h"

namespace Attributes {

/// The name under which a tool shows a field.
struct FieldNameAttribute {
  explicit FieldNameAttribute(std::string fieldName) : FieldName(std::move(fieldName)) {}

  std::string FieldName;
};

}  // namespace Attributes

class DebugUILine : public Component {
  TEMPLATE_FIELDS(DebugUILine, Component)
};
