/*
 * Turns the server's messages about the player into stored fields first and events second, so that
 * a subscriber who reads the model finds the new figures. Profiles overwrite the holdings, while
 * replies may add to them or take from them, and a running count of changes shows when a profile
 * was overtaken by one of those. A sum that does not fit leaves the holdings as they are and
 * starts a read-back through the transaction code. A few flags live in a separate shared State.
 */
#include "account/user_info_model.h"

#include "account/global_data.h"
#include "account/transaction.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"

namespace {

struct State {
  bool logining = false;
  ChackPhoneCodeType chackPhoneCodeType = ChackPhoneCodeType::None;
  SetResetPswdType setResetPswdType = SetResetPswdType::None;
};

bool IsUnset(const std::string& id) { return id.empty() || id == "0"; }

/// Nothing, with the holdings read back, where the sum would pass what the count can hold: only figures that
/// a server made up come so far, and its own total is asked for in their place.
template <class Count>
std::optional<Count> Added(Count held, Count more, std::string_view what) {
  // The builtin returns true when the exact sum does not fit: for an int, 2147483647 held and 1
  // more is refused, while 5 held and -2 more gives 3. The wrapped value left in `sum` is then
  // never used.
  Count sum = 0;
  if (!__builtin_add_overflow(held, more, &sum)) return sum;
  engine::LogError(fmt::format("{} {} added to {} is beyond any count", more, what, held));
  transaction::ReadHoldingsBack();
  return std::nullopt;
}

}  // namespace

SimpleUserInfoModel::SimpleUserInfoModel()
    : loginType(protocol::LOGIN_BY_GUEST), sex(protocol::SEX_DEFAULT) {}

void SimpleUserInfoModel::RefreshUserSimpleData(const protocol::SimpleUserInfo& info) {
  simpleUser = std::make_shared<const protocol::SimpleUserInfo>(info);
  userId = info.userid();
  showId = info.showid();
  nick = info.nickname();
  avatar = info.avatar();
  birthday = info.birthday();
  sex = info.sex();
  bgm = info.bgm();
  registTime = std::to_string(info.createtime());
}

UserOtherInfoModel::UserOtherInfoModel() : vipLevel(protocol::VIP_NULL) {}

void UserOtherInfoModel::RefreshUserOtherInfoData(const protocol::UserOtherInfo& info) {
  userOtherInfo = std::make_shared<const protocol::UserOtherInfo>(info);
  goldNum = info.gold();
  isVip = info.vip();
  isGuest = info.guest();
  isFinishBindPhone = info.finishbindphone();
  isFinishBindWechat = info.finishbindwechat();
  isFinishBindQQ = info.finishbindqq();
  isFinishBindiOS = info.finishbindappleid();
  vipLevel = info.viplevel();
  phoneNum = info.phonenum();
  vipEndTime = info.vipendtime();
  isFinishSetPswd = info.finishsetpswd();
  autoTagNum = info.autotagnumber();
  rocketNum = info.minrocket();
}

UserInfoModel& UserInfoModel::Instance() { return Shared<UserInfoModel>(); }

void UserInfoModel::ClearLoginState() {
  Instance() = {};
  // The flag is kept in State, outside the model, so the assignment above does not reach it. The
  // other two flags there keep their values.
  logining() = false;
}

bool& UserInfoModel::logining() { return Shared<State>().logining; }
ChackPhoneCodeType& UserInfoModel::chackPhoneCodeType() { return Shared<State>().chackPhoneCodeType; }
SetResetPswdType& UserInfoModel::setResetPswdType() { return Shared<State>().setResetPswdType; }

void UserInfoModel::RefreshUserSimpleData(protocol::SimpleUserInfo info) {
  // Filled in before the message is copied, so the whole message kept in `simpleUser` carries the
  // default as well.
  if (info.avatar().empty()) info.set_avatar(kDefaultAvatarId);
  simpleUserInfo_.RefreshUserSimpleData(info);
  GlobalData::Instance().SetRegistTime(simpleUserInfo_.registTime);
  userSimpleInfoChange(simpleUserInfo_);
}

void UserInfoModel::RefreshUserOtherInfoData(const protocol::UserOtherInfo& info) {
  // One call moves `holdingsChanges_` by three, here and once in each tool refresh below. Only
  // equality is ever tested, so the size of the step does not matter.
  ++holdingsHeard_;
  ++holdingsChanges_;
  // Stores every figure before the first event goes out: a subscriber to the membership change
  // already reads the new gold.
  userOtherInfo_.RefreshUserOtherInfoData(info);
  RefreshVIP(info.vip());
  RefreshVIPLevel(info.viplevel());
  RefreshGoldNum(info.gold());
  RefreshAutoTagNum(info.autotagnumber());
  RefreshRocketNum(info.minrocket());
}

bool UserInfoModel::HearProfile(const protocol::UserOtherInfo& info) {
  // Asked for at count 5, a profile is refused if AddGoldNum has made it 6 meanwhile. Of two
  // profiles asked for at the same count, the second is refused too, because taking the first
  // moves the count. With no count set, the figures are taken as they come.
  if (changesWhenAsked_ && *changesWhenAsked_ != holdingsChanges_) return false;
  RefreshUserOtherInfoData(info);
  return true;
}

void UserInfoModel::RefreshVIP(bool isVip) {
  SetIsVip(isVip);
  AdManager::Instance().SetIsEnable(!isVip);
  userVipChange(isVip);
}

void UserInfoModel::RefreshVIPLevel(int vipLv) {
  SetVipLevel(static_cast<protocol::VipLevel>(vipLv));
  userVipLevelChange(vipLv);
}

// Does not touch `holdingsChanges_`, unlike the tool refreshes; RefreshUserOtherInfoData has
// counted the change before it calls this.
void UserInfoModel::RefreshGoldNum(int64_t num) {
  SetGoldNum(num);
  usergoldChange(num);
}

void UserInfoModel::RefreshAutoTagNum(int num) {
  ++holdingsChanges_;
  SetAutoTagNum(num);
  userAutoTagChange(num);
}

void UserInfoModel::RefreshRocketNum(int num) {
  ++holdingsChanges_;
  SetRocketNum(num);
  userRocketChange(num);
}

void UserInfoModel::HearToolCounts(const protocol::RequestBuySKU_S2C& reply) {
  // A count that the reply leaves out must not be read as 0, which would wipe out what the player
  // holds.
  if (reply.has_autotagnumber()) RefreshAutoTagNum(reply.autotagnumber());
  if (reply.has_minrocket()) RefreshRocketNum(reply.minrocket());
}

void UserInfoModel::AddGoldNum(int64_t gold, bool isRefresh) {
  if (changesInDoubt_) return;
  const std::optional<int64_t> sum = Added(GoldNum(), gold, "gold");
  if (!sum) return;
  ++holdingsChanges_;
  SetGoldNum(*sum);
  // Without `isRefresh` the total changes silently, and whatever follows the event keeps the old
  // figure until it is next raised.
  if (isRefresh) usergoldChange(GoldNum());
}

void UserInfoModel::AddAutoTagNum(int num) {
  if (changesInDoubt_) return;
  if (const std::optional<int> sum = Added(AutoTagNum(), num, "bulbs")) RefreshAutoTagNum(*sum);
}

void UserInfoModel::AddRocketNum(int num) {
  if (changesInDoubt_) return;
  if (const std::optional<int> sum = Added(RocketNum(), num, "rockets")) RefreshRocketNum(*sum);
}

void UserInfoModel::ForgetPlayer() {
  simpleUserInfo_ = {};
  protocol::UserOtherInfo nothing;
  // A fresh message says that the player is no guest, so this has to be set. Passing it through
  // the usual refresh also moves the count, so a profile asked for before this point is turned
  // away by HearProfile.
  nothing.set_guest(true);
  RefreshUserOtherInfoData(nothing);
  userSimpleInfoChange(simpleUserInfo_);
}

std::string UserInfoModel::Avatar() const {
  const std::string& id = simpleUserInfo_.avatar;
  // The stored id stays as it is; only the answer falls back. The music id below is checked for
  // being unset, but not against a table.
  return !IsUnset(id) && GlobalData::Instance().iconDatas.contains(id) ? id : kDefaultAvatarId;
}

std::string UserInfoModel::BGM() const {
  return IsUnset(simpleUserInfo_.bgm) ? kDefaultBgmId : simpleUserInfo_.bgm;
}
