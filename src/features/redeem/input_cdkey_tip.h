// The popup into which a redeem code is typed. A screen gets one with <RedeemPopup name="…"/>.
#pragma once

#include "framework/secondary_window.h"

namespace protocol {
class Msg_S2C;
}

class InputCDKEYTip : public Component {
 public:
  void Open();
  void Hide() { object().SetActive(false); }

 private:
  void RefreshBtnColor();
  void Exchange();
  static void Grant(const protocol::Msg_S2C& msg);

  Ref<Image> btnExchange_;
  Ref<InputField> cdkInput_;
  Ref<SecondaryWindow> secondary_;

  TEMPLATE_FIELDS(InputCDKEYTip, Component, btnExchange_, cdkInput_, secondary_)
};
