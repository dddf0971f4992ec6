#include "account/auto_bulb.h"

#include "account/global_data.h"
#include "account/shop_tab.h"
#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "text/profile.h"
#include "text/settings.h"
#include "text/world.h"
#include "util/misc_utils.h"

namespace auto_bulb {

bool IsOn() { return GlobalData::Instance().IsAutoTag() && UserInfoModel::Instance().IsVip(); }

void OnTap(const Action& flip) {
  const UserInfoModel& user = UserInfoModel::Instance();
  if (!MiscUtils::IsNetworkConnecting()) return tips::Ask({.text = text::kCheckConnection});
  if (!user.IsVip()) {
    return tips::Ask({.text = text::kAutoTagIsForVip, .onConfirm = [] { NodeManager::OpenNode("VipNode"); }});
  }
  if (user.AutoTagNum() <= 0) {
    return tips::Ask({.text = text::kNoBulbsQuestion, .onConfirm = [] { OpenShopAt(ShopTab::Bulbs); }});
  }
  flip();
}

}  // namespace auto_bulb
