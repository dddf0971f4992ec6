/*
 * Opens the market page from a button: Open wires the tap, which passes on a package name and an
 * app id.
 */
#include "features/settings/estimate_tip.h"

#include "platform/native_market_tools.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(EstimateTip);

void EstimateTip::Open() {
  OnClick(btnGo_, Bind(this, &EstimateTip::GoContactUs));
  object().SetActive(true);
}

void EstimateTip::GoContactUs() {
  NativeMarketTools::Instance().OpenMarket(ConstantUtils::TUMOPackageName(), ConstantUtils::TUMOAppId());
}
