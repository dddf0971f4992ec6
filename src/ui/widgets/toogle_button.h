// The on/off switch. Its screen binds a click to `OnClick`. The first keys are "off" and the last "on".
//
//   <ToogleButton name="music" size="140 76">
//     <Image name="bg" at="fill" radius="38"><CommonAnimationNew color="true">
//       <colorAnimationList><track colorList="#CCD2E0; #4CC38A" playTime="0.15"/></colorAnimationList>
//     </CommonAnimationNew></Image>
//     <Image name="bar" size="60" radius="30"><CommonAnimationNew point="true">
//       <pointAnimationList><track pointList="-32 0; 32 0" playTime="0.15"/></pointAnimationList>
//     </CommonAnimationNew></Image>
//   </ToogleButton>
#pragma once

#include "ui/widgets/common_animation_new.h"

class ToogleButton : public Component {
 public:
  bool isTrue() const { return m_IsTrue_; }
  void SetIsTrue(bool value) { SetValue(value); }
  /// Animates and raises `onValueChanged`, even when the value stays the same.
  void SetValue(bool value);
  void OnClick() { SetValue(!m_IsTrue_); }
  void RefreshActive();
  void PreEnter() {}

  /// The knob and the background.
  Ref<CommonAnimationNew> bar, bg;
  Event<bool> onValueChanged;

 protected:
  void OnEnable() override;

 private:
  bool m_IsTrue_ = false;

  TEMPLATE_FIELDS(ToogleButton, Component, m_IsTrue_, bar, bg)
};
