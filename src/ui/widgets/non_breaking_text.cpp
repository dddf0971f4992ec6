/*
 * Swaps the plain spaces in the Text of its object for no-break ones.
 */
#include "ui/widgets/non_breaking_text.h"

#include "util/parse.h"

REGISTER_COMPONENT(TextNonBreakingSpace);

namespace CustomUI {

REGISTER_COMPONENT(NonBreakingSpacedText);

void NonBreakingSpacedText::ReplaceSpaces() {
  const Ref<Text> label = Get<Text>();
  // Once replaced, no plain space is left, so later frames set no text.
  if (!label || label->text().find(' ') == std::string::npos) return;
  label->SetText(ReplaceAll(label->text(), " ", TextNonBreakingSpace::no_breaking_space));
}

}  // namespace CustomUI
