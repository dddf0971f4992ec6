// The marker of one area of levels. It shows whether the area is locked, and can grow and fade.
#pragma once

#include "engine/prelude.h"

struct LevelBlockData;

class BlockIndex : public Component {
 public:
  /// Also names its object after the area.
  void Init(const LevelBlockData& data);
  void RefreshView(const LevelBlockData& data);
  /// `animSpeed` is in whole changes a second. While it is hidden, the scale is set at once.
  void SetLocalScale(Vec3 scale, bool isPlayAnim, float animSpeed);
  void SetAlpha(float alpha) { object().GetOrAdd<CanvasGroup>()->SetAlpha(alpha); }

  Ref<SceneObject> lockObj, unlock;

 private:
  RoutineHandle scaling_;

  TEMPLATE_FIELDS(BlockIndex, Component, lockObj, unlock)
};
