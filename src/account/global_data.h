// The game data that all screens share: the tables' records, the player's settings and the saved login.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/game_tables.h"
#include "account/records/time_clock_item.h"
#include "framework/singleton.h"
#include "protocol/envelopes.h"

/// What lets the next start sign in without asking.
struct LoginData {
  std::string token;
  protocol::LoginType loginType{};  ///< A guest's, which is 0.
  std::string loginTime;
};

class GlobalData final : public Singleton<GlobalData>, public GameTables {
 public:
  // Loading.

  /// Once, at start-up. False, with an error in the log, if a table is bad.
  bool Init();
  /// At every login: new records, without any progress. If a table is bad the old records all stay.
  bool ReInit();
  void SetTimeCLock();
  void InitClock();
  void InitSignData();

  // Settings, which outlast a run. Every switch is off on a new install.

  bool IsBgm() const;
  void SetIsBgm(bool on);
  bool IsAudio() const;
  void SetIsAudio(bool on);
  bool IsAutoTag() const;
  void SetIsAutoTag(bool on);
  bool IsEnableClock() const;
  void SetIsEnableClock(bool on);
  /// The id of the chosen one of `timeClocks`.
  int CurClockType() const;
  void SetCurClockType(int id);
  void ResetClockData();
  std::string RegistTime() const;
  void SetRegistTime(std::string time);
  void ClearRegistTime() { SetRegistTime(""); }
  bool IsOverTeach() const;
  void SaveTeachCount();
  bool GetGuideRocket() const;
  void SaveGuideRocket();

  /// The token goes to the protected store, the rest to the settings.
  void SaveCurLoginData(const LoginData& data);
  std::optional<LoginData> GetLoginData() const;
  void ClearLoginData();

  // The server.

  /// A guard before anything that needs the network: when there is none, it tells the player so.
  bool IsOffline() const;
  /// Only stored: `IsOffline` asks the device, whatever was set.
  void SetIsOffline(bool offline) { isOffline_ = offline; }
  /// Asks what VIP costs; `vipInfoEvent` tells.
  void RequestSkuInfo();
  std::string SkuVIPId() const;
  void SetSkuVIPId(std::string id) { skuVipId_ = std::move(id); }
  /// Asks whether a reward is waiting, and sets the achievements' red dot.
  void RequestAchievementsStatus_C2S();
  /// Reports a tap on the sibling app's card, once for each player.
  void UploadClickQAST();

  // The player's choices. They hold here whatever the server says; an id that no table has changes nothing.

  void ResetCurUsePic(CountryEnum countryId, std::string lastPicId, std::string curPicId, bool isUpload);
  void ResetCurUseIcon(std::string curId, std::string lastId);
  void ResetCurUseBgm(std::string curId, std::string lastId);
  /// The server has sold this country: opens it, and takes its price if it was paid for now and not by a
  /// purchase whose answer was lost, which the holdings read back hold already.
  void UnlockCountry(CountryEnum countryId, bool isPaidNow);

  bool IsNewPlayer() const { return NewPlayerRewarded > 0; }

  std::vector<SignDataPtr> signDatas;
  std::vector<TimeClockItemPtr> timeClocks;

  int LoginState = 0;
  bool IsSignToday = false;
  int CurClockTime = 0;       ///< Seconds of play before the rest reminder; negative for none.
  int UnlockVIPRewGold = 0;   ///< The gold that comes with VIP.
  int NewPlayerRewarded = 0;  ///< The gold that the last binding gave.
  protocol::BindAccountType CurBindType;
  int ShopIndex = 0;          ///< The tab on which the shop opens.
  CountryEnum ShopCountry{};  ///< Whose pictures the shop shows first when it opens on them, once.
  Color curCountryColor{1, 1, 1, 1};

  Event<CountryEnum, const CountryDataPtr&> resetPicEvent, unlockCountryEvent;
  Event<> resetIconEvent, resetBgmEvent;
  /// The price, and the gold that comes with it.
  Event<float, int> vipInfoEvent;

 private:
  friend Singleton;
  GlobalData();

  void OnVipInfo(const protocol::Msg_S2C& reply);

  bool isOffline_ = false;
  std::string skuVipId_;
};
