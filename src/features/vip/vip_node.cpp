#include "features/vip/vip_node.h"

#include "account/agreement_node.h"
#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "platform/ads/ad_manager.h"
#include "text/agreement.h"
#include "text/shop.h"
#include "text/vip.h"
#include "util/constant_utils.h"

using engine::SettingsStore;

REGISTER_COMPONENT(VipNode);

void VipNode::Init() {
  Node::Init();
  toggleAgree_->SetIsOn(SettingsStore::GetInt(ConstantUtils::IsAgreement) == 1);
  toggleAgree_->onValueChanged += Bind(this, &VipNode::SetAgreeStatu);
  OnClick(btnBuy_, Bind(this, &VipNode::Buy));
  OnClick(btnService_, [] { AgreementNode::ShowAgreement(text::kTermsTitle, text::kVipTermsContent); });
  OnClick(btnCDKY_, Bind(inputCDKEYTip_, &InputCDKEYTip::Open));
  UserInfoModel::Instance().userVipChange += Bind(this, &VipNode::UpdateVipState);
  GlobalData::Instance().vipInfoEvent += Bind(this, &VipNode::RefreshVipView);
}

void VipNode::Open() {
  Node::Open();
  payTip_->Hide();
  inputCDKEYTip_->Hide();
  Refreshview();
  GlobalData::Instance().RequestSkuInfo();
  AdManager::Instance().Destroy(AdType::Banner);
}

void VipNode::Buy() {
  if (!CheckAgreementStatu() || GlobalData::Instance().IsOffline()) return;
  if (UserInfoModel::Instance().IsGuest()) {
    NodeManager::OpenNode("LoginNode");
  } else if (!UserInfoModel::Instance().IsVip()) {
    payTip_->Open();
  }
}

void VipNode::Refreshview() {
  const bool isVip = UserInfoModel::Instance().IsVip();
  btnBuy_->SetActive(!isVip);
  timeAway_->SetActive(!isVip);
  overLock_->SetActive(isVip);
  // There is nothing left to agree to, but the terms stay a tap away.
  toggleAgree_->object().SetActive(!isVip);
  agreeTo_->SetActive(!isVip);
}

void VipNode::RefreshVipView(float price, int unlockRewGold) {
  buyText_->SetText(fmt::format("{}{}{:.7g}", Translate(text::kVipBuy), Translate(text::kCurrency), price));
  timeAwayGoldText_->SetText(std::to_string(unlockRewGold));
  Refreshview();
}

void VipNode::UpdateVipState(bool isVip) {
  // Every refresh of the profile comes here, such as a guest's signing in on the way to buying.
  if (isVip && !overLock_->activeSelf()) {
    payTip_->Hide();
    // The gold that comes with it, as this screen shows it, is the news that a redeem code's alert also
    // brings.
    const int gold = GlobalData::Instance().UnlockVIPRewGold;
    tips::Notice(gold > 0 ? Translate(text::kVipWelcomeWithGold, gold) : text::kVipWelcome);
  }
  Refreshview();
}

bool VipNode::CheckAgreementStatu() {
  if (!toggleAgree_->isOn()) {
    tips::Notice(text::kVipAgreeFirst);
    agreementCa_->PlayAll();
  }
  SetAgreeStatu();
  return toggleAgree_->isOn();
}

void VipNode::SetAgreeStatu() { SettingsStore::SetInt(ConstantUtils::IsAgreement, toggleAgree_->isOn()); }
