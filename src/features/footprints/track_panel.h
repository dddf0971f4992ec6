// One country's page of the footprints.
#pragma once

#include "features/footprints/track_node.h"
#include "net/request.h"
#include "ui/widgets/tab.h"

// What the page shows comes from `data` and is copied into the widgets when drawn, so a change to
// the record stays unseen until RefreshView or LightResult runs.
class TrackPanel : public Component {
 public:
  /// After `data` has been set.
  void Init();
  void RefreshView();

  // Must be set before Init, which reads it without a null check.
  CountryDataPtr data;

 private:
  void OnTabChanged(bool isOn);
  void LightResult();
  void Light();
  void Share();
  void SharePicture(Vec2 scrolledTo, const engine::Picture& page);

  Ref<Tab> tab_;
  Ref<SceneObject> content_, btnShare_, clickLock_;
  Ref<Image> icon_;
  Ref<SceneObject> clickLigth_, lightSelect_, lightNormal_, mapDark_, mapLight_;
  Ref<Text> playTimeText_, picNumText_, starNumText_;
  Ref<SceneObject> btnLightMapHelp_, btnSouvenirHelp_;
  Ref<TrackNode> trackNode_;

  // Held by the request to light the map, so that repeated taps do not send several at once.
  InFlight lighting_;

  TEMPLATE_FIELDS(TrackPanel, Component, tab_, content_, btnShare_, clickLock_, icon_, clickLigth_,
                  lightSelect_, lightNormal_, mapDark_, mapLight_, playTimeText_, picNumText_, starNumText_,
                  btnLightMapHelp_, btnSouvenirHelp_, trackNode_)
};
