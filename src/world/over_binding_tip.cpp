/*
 * Shows the linked phone number with its middle starred out, and hands over to the binding popup
 * for another.
 */
#include "world/over_binding_tip.h"

#include <regex>

#include "account/user_info_model.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(OverBindingTip);

void OverBindingTip::Open() {
  object().SetActive(true);
  OnClick(btnReBinding_, Bind(this, &OverBindingTip::BindAnother));
  phoneText_->SetText(MaskPhoneNumber(UserInfoModel::Instance().PhoneNum()));
}

std::string OverBindingTip::MaskPhoneNumber(const std::string& number) {
  // 13800001234 becomes 138****1234; a number without eleven digits in a row stays as it is.
  return std::regex_replace(number, std::regex(R"((\d{3})\d{4}(\d{4}))"), "$1****$2");
}

void OverBindingTip::BindAnother() {
  Hide();
  bindingPhoneTip_->Open();
}
