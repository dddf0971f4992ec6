/*
 * Holds what outlasts a single screen: switches in the settings, the login token in the protected
 * store, and the records inherited from GameTables. Init makes the clocks and country names once,
 * and ReInit, which each login runs again, renews the rest. The methods for a player's choice
 * change the records first, send a report without waiting for its answer, and raise their event
 * last, so that listeners find the new state. Answers that matter come back through a reply
 * handler.
 */
#include "account/global_data.h"

#include "account/table_row.h"
#include "account/user_info_model.h"
#include "engine/storage/protected_store.h"
#include "engine/storage/settings_store.h"
#include "framework/multilingual_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "text/account.h"
#include "util/constant_utils.h"
#include "util/format.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/runtime_tool.h"

using engine::ProtectedStore, engine::SettingsStore;

// ClearLoginData stores an empty LoginData, whose type is 0. Should the enum's numbers shift, the
// build stops here.
static_assert(protocol::LOGIN_BY_GUEST == 0, "a saved login of no type is a guest's");

namespace {

// Players' settings are stored under these texts; a changed one would leave the saved value
// behind.
constexpr const char* kBgmKey = "BgmOffOrOn";
constexpr const char* kAudioKey = "AudioOffOrOn";
constexpr const char* kAutoTagKey = "AutoTagOffOrOn";
constexpr const char* kClockKey = "TimeClockOffOrOn";
constexpr const char* kClockTypeKey = "TimeClockTimeType";
constexpr const char* kRegistTimeKey = "RegistTime";
constexpr const char* kTeachCountKey = "CompleteTeachCount";
constexpr const char* kGuideRocketKey = "CompleteGuideRocket";
constexpr const char* kLoginSavedKey = "loginSaveState";
constexpr const char* kTokenKey = "token";
constexpr const char* kLoginTypeKey = "loginType";
constexpr const char* kLoginTimeKey = "loginTime";

// An entry's place, counted from 1, is its id, and the id is what the settings keep: 1 is 60
// minutes, 2 is off, 3 is 15 and 11 is 55. Another order would change the meaning of saved
// choices.
constexpr std::array kClockMinutes{60, TimeClockItem::kOff, 15, 20, 25, 30, 35, 40, 45, 50, 55};
// An id, not minutes: it stands for the 15-minute entry.
constexpr int kDefaultClockType = 3;
constexpr int kSignDays = 7;
constexpr int kFirstShopTab = 3;

// Any positive number is on, so a counter works as a switch too.
bool IsOn(const char* key) { return SettingsStore::GetInt(key) > 0; }

// Takes an id from 1 to 11; at() throws for any other, so InitClock checks the setting first.
int ClockSeconds(int type) { return TimeClockItem(type, kClockMinutes.at(type - 1)).second; }

/// Puts `curId` to use in place of `lastId`. False, with nothing changed, if no table has it.
bool Select(const RecordMap<std::string, ItemData>& items, const std::string& curId,
            const std::string& lastId) {
  // Looked up before anything is changed, so that an unknown id leaves the old choice in place.
  const ItemDataPtr chosen = items.FindOrLog(curId, "good");
  if (!chosen) return false;
  // The old item is let go before the new one is taken: if both ids are the same, it still ends up
  // selected. An unknown lastId does no harm, and the default avatar keeps its mark.
  if (const ItemDataPtr last = items.Find(lastId); last && lastId != kDefaultAvatarId) last->isSelect = false;
  chosen->isOwn = chosen->isSelect = true;
  return true;
}

}  // namespace

GlobalData::GlobalData() : CurBindType(protocol::BIND_PHONE) {}

bool GlobalData::Init() {
  SetTimeCLock();
  // Must come before ReInit, as the table of countries needs the names.
  SetCountryNameLanguageId();
  return ReInit();
}

// The shop's start, the clock and the sign-in days are renewed even if the tables then fail. Only
// a TableError is turned into false; other exceptions go on to the caller.
bool GlobalData::ReInit() {
  ShopIndex = kFirstShopTab;
  ShopCountry = {};
  InitClock();
  InitSignData();
  try {
    LoadTables();
    return true;
  } catch (const TableError& error) {
    engine::LogError(error.what());
    return false;
  }
}

void GlobalData::SetTimeCLock() {
  timeClocks.clear();
  for (int id = 0; const int minutes : kClockMinutes) {
    // Incremented before use, so ids begin at 1, as ClockSeconds expects.
    timeClocks.push_back(std::make_shared<TimeClockItem>(++id, minutes));
  }
}

void GlobalData::InitClock() {
  // Puts right a setting that names no entry, such as 0, before ClockSeconds uses it as an index.
  if (CurClockType() < 1 || CurClockType() > std::ssize(kClockMinutes)) SetCurClockType(kDefaultClockType);
  CurClockTime = ClockSeconds(CurClockType());
}

void GlobalData::InitSignData() {
  signDatas.clear();
  const std::string label = MultilingualManager::GetTextDescribeFromId(text::kSignDayName);
  // The day goes into the label as a Chinese numeral in simplified Chinese, and as digits in other
  // languages.
  const bool isChinese = MultilingualManager::GetLanguageType() == LanguageType::ChineseSimplified;
  for (int day = 1; day <= kSignDays; ++day) {
    signDatas.push_back(std::make_shared<SignData>(
        SignData{.rewardedType = SignRewardedType::GOLD,
                 .rewardedTypeIcon = "icon_sign_",
                 .day = Format(label, isChinese ? RuntimeTool::NumberToChinese(day) : std::to_string(day))}));
  }
}

bool GlobalData::IsBgm() const { return IsOn(kBgmKey); }
void GlobalData::SetIsBgm(bool on) { SettingsStore::SetInt(kBgmKey, on); }
bool GlobalData::IsAudio() const { return IsOn(kAudioKey); }
void GlobalData::SetIsAudio(bool on) { SettingsStore::SetInt(kAudioKey, on); }
bool GlobalData::IsAutoTag() const { return IsOn(kAutoTagKey); }
void GlobalData::SetIsAutoTag(bool on) { SettingsStore::SetInt(kAutoTagKey, on); }
bool GlobalData::IsEnableClock() const { return IsOn(kClockKey); }
void GlobalData::SetIsEnableClock(bool on) { SettingsStore::SetInt(kClockKey, on); }
int GlobalData::CurClockType() const { return SettingsStore::GetInt(kClockTypeKey); }
// Stores the id unchecked and leaves CurClockTime as it was; InitClock derives that from the
// setting.
void GlobalData::SetCurClockType(int id) { SettingsStore::SetInt(kClockTypeKey, id); }
std::string GlobalData::RegistTime() const { return SettingsStore::GetString(kRegistTimeKey); }
void GlobalData::SetRegistTime(std::string time) {
  SettingsStore::SetString(kRegistTimeKey, std::move(time));
}
// Reads the count that SaveTeachCount raises, so one finished tutorial is enough.
bool GlobalData::IsOverTeach() const { return IsOn(kTeachCountKey); }
bool GlobalData::GetGuideRocket() const { return IsOn(kGuideRocketKey); }
void GlobalData::SaveGuideRocket() { SettingsStore::SetInt(kGuideRocketKey, 1); }

void GlobalData::ResetClockData() {
  SetCurClockType(kDefaultClockType);
  InitClock();
}

void GlobalData::SaveTeachCount() {
  const int count = SettingsStore::GetInt(kTeachCountKey) + 1;
  SettingsStore::SetInt(kTeachCountKey, count);
  LogUtils::Note(fmt::format("教学完成保存一次{}", count));
}

void GlobalData::SaveCurLoginData(const LoginData& data) {
  SettingsStore::SetInt(kLoginSavedKey, 1);
  ProtectedStore::Set(kTokenKey, data.token);
  // GetLoginData prefers a token in the settings, so one left there would win over the token just
  // saved.
  SettingsStore::DeleteKey(kTokenKey);
  SettingsStore::SetInt(kLoginTypeKey, data.loginType);
  SettingsStore::SetString(kLoginTimeKey, data.loginTime);
}

std::optional<LoginData> GlobalData::GetLoginData() const {
  // ClearLoginData leaves empty values behind, so this flag alone tells whether a login is saved.
  if (!IsOn(kLoginSavedKey)) return std::nullopt;
  // A token left in the settings moves to where it belongs, but is never let go of before it is safe there.
  const std::string plainToken = SettingsStore::GetString(kTokenKey);
  if (!plainToken.empty()) {
    ProtectedStore::Set(kTokenKey, plainToken);
    if (ProtectedStore::Get(kTokenKey) == plainToken) SettingsStore::DeleteKey(kTokenKey);
  }
  // The token found in the settings is used even if the move failed. It then stays there, and the
  // next call tries again.
  return LoginData{.token = plainToken.empty() ? ProtectedStore::Get(kTokenKey) : plainToken,
                   .loginType = static_cast<protocol::LoginType>(SettingsStore::GetInt(kLoginTypeKey)),
                   .loginTime = SettingsStore::GetString(kLoginTimeKey)};
}

void GlobalData::ClearLoginData() {
  // Saving overwrites the old token and details but also sets the flag, so the flag must be
  // cleared after it.
  SaveCurLoginData({});
  SettingsStore::SetInt(kLoginSavedKey, 0);
}

// Not a silent question: every call without a network shows the notice.
bool GlobalData::IsOffline() const {
  if (MiscUtils::IsNetworkConnecting()) return false;
  tips::Notice(text::kYouAreOffline);
  return true;
}

void GlobalData::RequestSkuInfo() {
  protocol::RequestVipInfo_C2S body;
  body.set_platform(protocol::PLATFORM_ANDROID);
  Request(body).OnReply(Bind(this, &GlobalData::OnVipInfo)).Send();
}

void GlobalData::OnVipInfo(const protocol::Msg_S2C& reply) {
  const auto& info = reply.requestvipinfo();
  LogUtils::Log(fmt::format("服务器返回商品信息：skuid:{}", info.skuid()));
  LogUtils::Log(fmt::format("服务器返回商品信息：price:{}", info.price()));
  LogUtils::Log(fmt::format("服务器返回商品信息：gold:{}", info.parameter()));
  // Kept before the event is raised, so a listener that asks SkuVIPId gets the new id.
  skuVipId_ = std::to_string(info.skuid());
  UnlockVIPRewGold = info.parameter();
  vipInfoEvent(info.price(), info.parameter());
}

// The fixed part comes first, then the server's number. Until a number is set, the fixed part
// stands alone.
std::string GlobalData::SkuVIPId() const { return ConstantUtils::SkuVIPId() + skuVipId_; }

void GlobalData::RequestAchievementsStatus_C2S() {
  LogUtils::Log("开始查询是否有未领取成就");
  Request(protocol::REQUEST_ACHIEVEMENTS_STATUS_C2S)
      .OnReply([](const protocol::Msg_S2C& reply) {
        const bool isWaiting = reply.requestachievementsstatus().hasunreceivereward();
        LogUtils::Log(fmt::format("查询是否有未领取成就返回 状态：{}", BoolText(isWaiting)));
        RedManager::Instance().SetRed(RedType::Menu_Achievement, isWaiting);
      })
      .Send();
}

void GlobalData::UploadClickQAST() {
  const std::string& userId = UserInfoModel::Instance().UserId();
  // The player's id is itself the settings key. The mark is set before the report goes out, so a
  // report that gets lost is not sent again.
  if (!SettingsStore::GetString(userId).empty()) return;
  SettingsStore::SetString(userId, "1");

  protocol::ReportClickCount_C2S body;
  body.set_clicktype(protocol::CLICK_QAST);
  body.set_clickcount(1);
  Request(body).Send();
}

void GlobalData::ResetCurUsePic(CountryEnum countryId, std::string lastPicId, std::string curPicId,
                                bool isUpload) {
  const CountryDataPtr country = countryDatas.Find(countryId);
  // The country is checked first because Select already changes the items when it succeeds.
  if (!country || !Select(picDatas, curPicId, lastPicId)) return;
  if (isUpload) {
    protocol::ReportResetCountryInfo_C2S body;
    body.set_countryid(static_cast<int>(countryId));
    body.set_picture(curPicId);
    Request(body).Send();
  }
  // Moved from only now, after Select and the report have read it.
  country->curPicId = std::move(curPicId);
  resetPicEvent(countryId, country);
}

void GlobalData::ResetCurUseIcon(std::string curId, std::string lastId) {
  if (!Select(iconDatas, curId, lastId)) return;
  protocol::RequestResetUserInfo_C2S body;
  body.mutable_simpleinfo()->set_avatar(curId);
  Request(body).Send();
  UserInfoModel::Instance().SetAvatar(std::move(curId));
  resetIconEvent();
}

// Goes the way of the avatar, except that the default music does lose its mark when another is
// chosen.
void GlobalData::ResetCurUseBgm(std::string curId, std::string lastId) {
  if (!Select(bgmDatas, curId, lastId)) return;
  protocol::RequestResetUserInfo_C2S body;
  body.mutable_simpleinfo()->set_bgm(curId);
  Request(body).Send();
  UserInfoModel::Instance().SetBGM(std::move(curId));
  resetBgmEvent();
}

void GlobalData::UnlockCountry(CountryEnum countryId, bool isPaidNow) {
  const CountryDataPtr country = countryDatas.Find(countryId);
  if (!country) return;
  country->isLock = false;
  // With a price of 300 this adds -300. Whether the country was open already is not checked, so
  // pass isPaidNow once for each purchase.
  if (isPaidNow) UserInfoModel::Instance().AddGoldNum(-country->needGold, true);
  unlockCountryEvent(countryId, country);
}
