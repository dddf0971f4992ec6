// The loading ring: an arc that grows, shrinks from its other end and so chases itself, while it spins.
//
//   <RingLoading name="ring" size="120">
//     <Image name="loadingIcon" at="fill" sprite="..." fill="Radial"/>
//   </RingLoading>
#pragma once

#include "engine/prelude.h"

class RingLoading : public Component {
 public:
  static constexpr float maxFillAmount = 0.75f;

  Ref<Image> loadingIcon;
  /// The arc is growing.
  bool increaseStatu = true;

 protected:
  void OnEnable() override { loadingIcon->SetFillAmount(0); }
  void Update() override;

  TEMPLATE_FIELDS(RingLoading, Component, loadingIcon)
};
