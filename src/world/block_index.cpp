#include "world/block_index.h"

#include <fmt/format.h>

#include "account/records/level_data.h"
#include "util/ui_utils.h"

REGISTER_COMPONENT(BlockIndex);

void BlockIndex::Init(const LevelBlockData& data) {
  object().SetName(fmt::format("第{}区", data.blockId));
  RefreshView(data);
}

void BlockIndex::RefreshView(const LevelBlockData& data) {
  lockObj->SetActive(data.isLockBlock);
  unlock->SetActive(!data.isLockBlock);
}

void BlockIndex::SetLocalScale(Vec3 scale, bool isPlayAnim, float animSpeed) {
  // Or an older animation could end last, and leave the marker at a scale that nobody wants any more.
  scaling_.Stop();
  if (isPlayAnim && object().activeInScene()) {
    scaling_ = StartRoutine(UIUtils::ScaleAnim(object(), scale, animSpeed));
  } else {
    rect().SetLocalScale(scale);
  }
}
