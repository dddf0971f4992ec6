// A text that may carry an id between "<L>" and "</L>", which it replaces by its translation.
#pragma once

#include <string>

#include "engine/prelude.h"

class MultilingualText : public Text {
 public:
  /// Replaces the first marked id.
  void RefreshContent();
  void SetText(std::string_view text);
  void SetMultilingualID(const std::string& id);

  bool isAutoConversion = true;
  bool isAutoAdaptedWidth = false;
  bool isUseGameSource = false;

 protected:
  /// Translates as soon as it can be seen, so that code which measures it gets the right width.
  void OnCreate() override;

  TEMPLATE_FIELDS(MultilingualText, Text, isAutoConversion, isAutoAdaptedWidth, isUseGameSource)
};
