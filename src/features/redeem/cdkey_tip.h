// A second step for redeeming, and a holder of both popups. No screen has them.
#pragma once

#include "features/redeem/input_cdkey_tip.h"

class ExchangeCDKEYTip : public Component {
 public:
  void Init() { OnClick(btnExchangeSure_, Bind(this, &ExchangeCDKEYTip::Exchange)); }
  void Exchange() {}
  void Success() {}
  void Failed() {}
  void OnClose() { object().SetActive(false); }

 private:
  Ref<SceneObject> btnExchangeSure_;

  TEMPLATE_FIELDS(ExchangeCDKEYTip, Component, btnExchangeSure_)
};

class CDKEYTip : public Component {
 public:
  void Open() { inputCDKEYTip_->Open(); }
  void Close();
  void RefreshView() {}

 private:
  Ref<InputCDKEYTip> inputCDKEYTip_;
  Ref<ExchangeCDKEYTip> exchangeCDKEYTip_;

  TEMPLATE_FIELDS(CDKEYTip, Component, inputCDKEYTip_, exchangeCDKEYTip_)
};
