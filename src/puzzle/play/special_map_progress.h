// The strip above a special level: a shape for each of its maps, lit once that map is solved.
#pragma once

#include <vector>

#include "framework/multilingual_text.h"

class SpecialMapProgress : public Component {
 public:
  /// Reads how many maps there are, and how many are solved.
  void SetData();
  void Create();
  void RefresView();
  /// Puts all the shapes out.
  void Init();

  std::vector<Ref<Graphic>> grounds;
  /// What the shapes are copied from. The last map has one of its own.
  Ref<Graphic> groundItem, groundEndItem;
  Ref<SceneObject> groundParent;
  int maxGround = 0;
  int curGround = 0;
  Ref<MultilingualText> progressText;
  Color lightColor, darkColor;

  TEMPLATE_FIELDS(SpecialMapProgress, Component, groundItem, groundEndItem, groundParent, progressText,
                  lightColor, darkColor)
};
