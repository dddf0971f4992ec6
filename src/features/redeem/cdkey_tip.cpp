/*
 * Closes both redeem popups at once by switching their objects off.
 */
#include "features/redeem/cdkey_tip.h"

REGISTER_COMPONENT(ExchangeCDKEYTip);
REGISTER_COMPONENT(CDKEYTip);

void CDKEYTip::Close() {
  inputCDKEYTip_->Hide();
  exchangeCDKEYTip_->OnClose();
}
