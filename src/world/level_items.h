// One area of the level screen: its levels, and the lock that gold opens.
#pragma once

#include <vector>

#include "ui/widgets/switch_animation.h"
#include "world/block_index.h"
#include "world/level_item.h"

namespace protocol {
class RequestCountryPageUnlock_C2S;
}

class LevelItems : public Component {
 public:
  static constexpr int kLevelsOnPage = 16;

  /// Without an index button, the page keeps the one it has.
  void Init(const Ref<BlockIndex>& cloneIndex);
  /// Brings the page and its index button forward, or sets them back.
  void SetCentred(bool isCentred);
  /// `animSpeed` is in whole changes a second.
  void SetLocalScale(Vec3 scale, bool isPlayAnim, float animSpeed);
  /// Buys this area with gold, one purchase at a time, or tells the player why not.
  void OnUnLockBlock();

  int GetUnlockBlockGold() const { return data->unlockBlockGold; }
  bool IsLockBlock() const { return data->isLockBlock; }
  int GetBlockId() const { return data->blockId; }
  CountryEnum GetCountry() const { return data->countryId; }
  const LevelBlockDataPtr& GetBlockData() const { return data; }
  const std::string& GetBlockPicId() const { return data->blockPicId; }

  LevelBlockDataPtr data;

 protected:
  /// The index button goes with its page.
  void OnDestroy() override {
    if (blockIndex_) blockIndex_->object().Destroy();
  }

 private:
  void FillSlots();

  /// The body of the request that buys this area.
  protocol::RequestCountryPageUnlock_C2S UnlockRequest() const;
  void RequestUnlockBlockC2S();
  static void RequestUnlockBlockS2C(LevelBlockData& area);
  void PlayUnlockAnim(Action action);
  void OnUnlocked();

  Ref<LevelItem> itemPfb_;
  Ref<SceneObject> slots_, blockLock_, btnUnlock_;
  Ref<Text> goldText_;
  Ref<CommonAnimation> unlockAnim_float_, unlockAnim_unlock_up_;
  Ref<UISwitchAnimation> closeAnim_;

  std::vector<Ref<LevelItem>> items_;
  Ref<BlockIndex> blockIndex_;
  RoutineHandle scaling_;
  bool isCentred_ = false;
  /// From the tap until the lock has gone, or the request has failed.
  bool isLockinging_ = false;

  TEMPLATE_FIELDS(LevelItems, Component, itemPfb_, slots_, blockLock_, goldText_, btnUnlock_,
                  unlockAnim_float_, unlockAnim_unlock_up_, closeAnim_)
};
