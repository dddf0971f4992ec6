// One good on a shelf of the shop, and the three ways to obtain it: gold, videos and shares.
#pragma once

#include <vector>

#include "account/records/shop_data.h"
#include "engine/audio/audio_source.h"
#include "engine/prelude.h"
#include "features/shop/state_text.h"

class ShopNode;
namespace protocol {
class Msg_S2C;
}

class SaleItem : public Component {
 public:
  void Init();
  void RefreshView();
  void RefreshSaleState();
  void Select();
  void DisSelect();

  /// Starts the music's preview, or stops it.
  void Audition();
  void RefreshAudiotionState();

  ShopDataPtr data;
  Ref<ShopNode> shopNode;
  bool isPlay = false;

 private:
  void OnClick();
  void GoldUnlock();
  void LookAdUnlock();
  void ShareUnlock();

  // From the confirmation on nothing depends on the item, which may be gone before the server answers.
  static void PlayAd(const ShopDataPtr& good);
  static void RequestAdUnlock(const ShopDataPtr& good);
  static void RequestAdvertRecodeS2C(const ShopDataPtr& good, const protocol::Msg_S2C& msg);
  static void Share(const ShopDataPtr& good);
  static void Buy(const ShopDataPtr& good);
  static void RequestBuySkuS2C(const ShopDataPtr& good, const protocol::Msg_S2C& msg);
  /// `count` is how many videos or shares have been made; 0 once they have earned the good.
  static void ShareOrAdRewarded(const ShopDataPtr& good, int count);
  static void UnLockSaleItem(const ShopDataPtr& good);
  static bool IsSilentTune(const ShopData& good);
  static void SayTheMusicIsOff();
  /// A preview that nobody stops ends by itself.
  Routine EndPreview();

  Ref<Image> icon_;
  Ref<Text> nameText_, goldTxt_;
  OptionalRef<Text> desText_;
  Ref<SceneObject> click_, stateOwn_;
  Ref<StateText> stateGold_, stateShare_, stateAd_;
  OptionalRef<SceneObject> curUse_, btnPlayClip_;
  /// What shows while the preview plays, and what shows while it does not.
  std::vector<Ref<SceneObject>> auditionState_;
  OptionalRef<engine::AudioSource> audition_;
  RoutineHandle previewEnd_;

  TEMPLATE_FIELDS(SaleItem, Component, icon_, nameText_, goldTxt_, desText_, click_, stateOwn_, stateGold_,
                  stateShare_, stateAd_, curUse_, btnPlayClip_, auditionState_, audition_)
};
