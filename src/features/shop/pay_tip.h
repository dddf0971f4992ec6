// The choice between Alipay and WeChat Pay: for the membership, and for a pack of gold.
#pragma once

#include "account/records/shop_data.h"
#include "engine/prelude.h"
#include "protocol/envelopes.h"

class PayTip : public Component {
 public:
  virtual void Open();
  void Hide() { object().SetActive(false); }

 private:
  void Choose(protocol::Payment payment);
  virtual void Order(protocol::Payment payment) const;

  Ref<SceneObject> btn_aliPay_, btn_wechatPay_;

  TEMPLATE_FIELDS(PayTip, Component, btn_aliPay_, btn_wechatPay_)
};

class GoldPayTip : public PayTip {
 public:
  void Open() override;

  ShopDataPtr data;

 private:
  void Order(protocol::Payment payment) const override;

  Ref<Image> picture_;
  Ref<Text> summary_;

  TEMPLATE_FIELDS(GoldPayTip, PayTip, picture_, summary_)
};
