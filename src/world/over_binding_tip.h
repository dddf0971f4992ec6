// The settings screen's note of the phone that is linked, with the way to link another. Its template is the
// part OverBindingPopup.
#pragma once

#include <string>

#include "account/binding_phone_tip.h"

class OverBindingTip : public Component {
 public:
  void Open();
  void Hide() { object().SetActive(false); }

  /// Stars out the middle four of every eleven digits in a row.
  static std::string MaskPhoneNumber(const std::string& number);

 private:
  void BindAnother();

  Ref<SceneObject> btnReBinding_;
  Ref<Text> phoneText_;
  Ref<BindingPhoneTip> bindingPhoneTip_;

  TEMPLATE_FIELDS(OverBindingTip, Component, btnReBinding_, phoneText_, bindingPhoneTip_)
};
