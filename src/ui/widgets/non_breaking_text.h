// Keep the text of their object from wrapping at spaces, by turning each into a no-break space.
#pragma once

#include "engine/prelude.h"

namespace CustomUI {

/// For as long as it is enabled.
class NonBreakingSpacedText : public Component {
 protected:
  void Start() override { ReplaceSpaces(); }
  void LateUpdate() override { ReplaceSpaces(); }
  double NextWork() const override { return INFINITY; }  // Texts change only in a frame.

 private:
  void ReplaceSpaces();

  TEMPLATE_FIELDS(NonBreakingSpacedText, Component)
};

}  // namespace CustomUI

/// For good, enabled or not.
class TextNonBreakingSpace : public Component {
 public:
  static constexpr std::string_view no_breaking_space = "\u00A0";

 protected:
  void OnCreate() override { object().GetOrAdd<CustomUI::NonBreakingSpacedText>(); }

  TEMPLATE_FIELDS(TextNonBreakingSpace, Component)
};
