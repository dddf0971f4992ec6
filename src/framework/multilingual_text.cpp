/*
 * Swaps an id between marks for its translation, when the text is created and each time it is set.
 * Setting an id merely wraps it in the marks and takes the same path.
 */
#include "framework/multilingual_text.h"

#include "framework/translate.h"
#include "util/constant_utils.h"

REGISTER_COMPONENT(MultilingualText);

void MultilingualText::OnCreate() {
  if (isAutoConversion) RefreshContent();
}

void MultilingualText::RefreshContent() {
  const std::string_view open = ConstantUtils::MultilingualTagStart,
                         close = ConstantUtils::MultilingualTagEnd;
  const size_t start = text().find(open), end = text().find(close);
  // In "Hi <L>12</L>!" the marks are at 3 and 8, so the id is the 2 characters from 6. Missing,
  // reversed or empty marks leave the text alone.
  if (start == std::string::npos || end == std::string::npos || end <= start + open.size()) return;
  const std::string translation = Translate(text().substr(start + open.size(), end - start - open.size()));
  if (translation.empty()) return;
  // The base setter is called so that the translation is not itself searched for marks.
  Text::SetText(text().substr(0, start) + translation + text().substr(end + close.size()));
  if (isAutoAdaptedWidth) rect().SetSize({preferredWidth(), rect().height()});
}

void MultilingualText::SetText(std::string_view text) {
  Text::SetText(text);
  RefreshContent();
}

void MultilingualText::SetMultilingualID(const std::string& id) {
  SetText(ConstantUtils::MultilingualTagStart + id + ConstantUtils::MultilingualTagEnd);
}
