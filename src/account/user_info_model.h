// The client's picture of the signed-in player: profile, token, gold, membership and tools.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/prelude.h"
#include "protocol/envelopes.h"

struct SimpleUserInfoModel {
  /// A guest's, of no sex given.
  SimpleUserInfoModel();
  /// Leaves the token and the login type alone.
  void RefreshUserSimpleData(const protocol::SimpleUserInfo& info);

  std::string currentToken;  ///< A credential: never log it.
  protocol::LoginType loginType;
  std::string userId;
  std::string showId;  ///< The number that the player sees.
  std::string nick;
  std::string avatar;
  SpritePtr headSprite;
  int64_t birthday = 0;
  protocol::Sex sex;
  std::string bgm;
  std::string registTime;
  /// The last one heard, whole; null before the first.
  std::shared_ptr<const protocol::SimpleUserInfo> simpleUser;
};

struct UserOtherInfoModel {
  /// Of no membership.
  UserOtherInfoModel();
  void RefreshUserOtherInfoData(const protocol::UserOtherInfo& info);

  int64_t goldNum = 0;
  bool isVip = false;
  bool isGuest = true;
  bool isFinishBindPhone = false;
  bool isFinishBindWechat = false;
  bool isFinishBindQQ = false;
  bool isFinishBindiOS = false;
  protocol::VipLevel vipLevel;
  std::string phoneNum;
  int64_t vipEndTime = 0;
  bool isFinishSetPswd = false;
  int autoTagNum = 0;  ///< Bulbs.
  int rocketNum = 0;
  /// The last one heard, whole; null before the first.
  std::shared_ptr<const protocol::UserOtherInfo> userOtherInfo;
};

enum class ChackPhoneCodeType { None, BindWQChack, BindPhoneChack };
enum class SetResetPswdType { None, SetResetPswdNodeType, ForgetPasswordNodeType };

/// `Refresh…` and `Add…` tell the subscribers; the plain setters do not.
class UserInfoModel {
 public:
  static UserInfoModel& Instance();
  /// The next `Instance` is a new guest's, without subscribers.
  static void ClearLoginState();
  static bool& logining();
  static ChackPhoneCodeType& chackPhoneCodeType();
  static SetResetPswdType& setResetPswdType();

  /// An empty avatar becomes the default one.
  void RefreshUserSimpleData(protocol::SimpleUserInfo info);
  void RefreshUserOtherInfoData(const protocol::UserOtherInfo& info);
  /// Takes a profile's figures, unless the holdings have changed since it was asked for: it may have been
  /// built before that change, and would undo it. Then nothing is taken, and it returns false for the
  /// holdings to be read back.
  bool HearProfile(const protocol::UserOtherInfo& info);
  /// Also switches adverts off for a member, and on for anyone else.
  void RefreshVIP(bool isVip);
  void RefreshVIPLevel(int vipLv);
  void RefreshGoldNum(int64_t num);
  /// The tools' counts, as the server gives them: in a profile, or in the answer to a tool's use.
  void RefreshAutoTagNum(int num);
  void RefreshRocketNum(int num);
  /// Those of the answer to a purchase, which gives them after it.
  void HearToolCounts(const protocol::RequestBuySKU_S2C& reply);
  /// A negative amount spends. None of the three changes anything while the changes are in doubt.
  void AddGoldNum(int64_t gold, bool isRefresh);
  void AddAutoTagNum(int num);
  void AddRocketNum(int num);
  /// While set, what replies add to the holdings or take from them is left out: a login or a profile that
  /// came in after the request went may hold it already. The holdings are then read back.
  void SetChangesInDoubt(bool inDoubt) { changesInDoubt_ = inDoubt; }
  bool changesInDoubt() const { return changesInDoubt_; }
  /// How often a login or a profile has set the holdings.
  int holdingsHeard() const { return holdingsHeard_; }
  /// How often anything has set the holdings, added to them or taken from them.
  int holdingsChanges() const { return holdingsChanges_; }
  /// For the message being heard: the `holdingsChanges` when its request went. None for one that nobody
  /// asked for.
  void SetChangesWhenAsked(std::optional<int> changes) { changesWhenAsked_ = changes; }
  /// Whether the message being heard answers a request of the client's own.
  bool IsHearingAnAnswer() const { return changesWhenAsked_.has_value(); }
  /// Back to a guest who has nothing, not even a token. The subscribers stay, and hear of it.
  void ForgetPlayer();

  ::SimpleUserInfoModel& SimpleUserInfoModel() { return simpleUserInfo_; }
  ::UserOtherInfoModel& UserOtherInfoModel() { return userOtherInfo_; }

  /// The id of an avatar that the tables have; the default one if the stored id is not.
  std::string Avatar() const;
  void SetAvatar(std::string id) { simpleUserInfo_.avatar = std::move(id); }
  std::string BGM() const;
  void SetBGM(std::string id) { simpleUserInfo_.bgm = std::move(id); }
  const std::string& RegistTime() const { return simpleUserInfo_.registTime; }

  const std::string& CurrentToken() const { return simpleUserInfo_.currentToken; }
  void SetCurrentToken(std::string value) { simpleUserInfo_.currentToken = std::move(value); }
  protocol::LoginType LoginType() const { return simpleUserInfo_.loginType; }
  void SetLoginType(protocol::LoginType value) { simpleUserInfo_.loginType = value; }
  const std::string& UserId() const { return simpleUserInfo_.userId; }
  void SetUserId(std::string value) { simpleUserInfo_.userId = std::move(value); }
  const std::string& ShowId() const { return simpleUserInfo_.showId; }
  void SetShowId(std::string value) { simpleUserInfo_.showId = std::move(value); }
  const std::string& NickName() const { return simpleUserInfo_.nick; }
  void SetNickName(std::string value) { simpleUserInfo_.nick = std::move(value); }
  int64_t Birthday() const { return simpleUserInfo_.birthday; }
  void SetBirthday(int64_t value) { simpleUserInfo_.birthday = value; }
  protocol::Sex Sex() const { return simpleUserInfo_.sex; }
  void SetSex(protocol::Sex value) { simpleUserInfo_.sex = value; }

  int64_t GoldNum() const { return userOtherInfo_.goldNum; }
  void SetGoldNum(int64_t value) { userOtherInfo_.goldNum = value; }
  int AutoTagNum() const { return userOtherInfo_.autoTagNum; }
  void SetAutoTagNum(int value) { userOtherInfo_.autoTagNum = value; }
  int RocketNum() const { return userOtherInfo_.rocketNum; }
  void SetRocketNum(int value) { userOtherInfo_.rocketNum = value; }
  bool IsVip() const { return userOtherInfo_.isVip; }
  void SetIsVip(bool value) { userOtherInfo_.isVip = value; }
  protocol::VipLevel VipLevel() const { return userOtherInfo_.vipLevel; }
  void SetVipLevel(protocol::VipLevel value) { userOtherInfo_.vipLevel = value; }
  int64_t VipEndTime() const { return userOtherInfo_.vipEndTime; }
  void SetVipEndTime(int64_t value) { userOtherInfo_.vipEndTime = value; }

  bool IsGuest() const { return userOtherInfo_.isGuest; }
  void SetIsGuest(bool value) { userOtherInfo_.isGuest = value; }
  bool IsFinishBindPhone() const { return userOtherInfo_.isFinishBindPhone; }
  void SetIsFinishBindPhone(bool value) { userOtherInfo_.isFinishBindPhone = value; }
  bool IsFinishBindWechat() const { return userOtherInfo_.isFinishBindWechat; }
  void SetIsFinishBindWechat(bool value) { userOtherInfo_.isFinishBindWechat = value; }
  bool IsFinishBindQQ() const { return userOtherInfo_.isFinishBindQQ; }
  void SetIsFinishBindQQ(bool value) { userOtherInfo_.isFinishBindQQ = value; }
  bool IsFinishBindiOS() const { return userOtherInfo_.isFinishBindiOS; }
  void SetIsFinishBindiOS(bool value) { userOtherInfo_.isFinishBindiOS = value; }
  bool IsFinishSetPswd() const { return userOtherInfo_.isFinishSetPswd; }
  void SetIsFinishSetPswd(bool value) { userOtherInfo_.isFinishSetPswd = value; }
  const std::string& PhoneNum() const { return userOtherInfo_.phoneNum; }
  void SetPhoneNum(std::string value) { userOtherInfo_.phoneNum = std::move(value); }

  Event<const ::SimpleUserInfoModel&> userSimpleInfoChange;
  Event<const ::UserOtherInfoModel&> userOtherInfoChange;
  Event<int64_t> usergoldChange;
  Event<bool> userVipChange;
  Event<int> userVipLevelChange, userAutoTagChange, userRocketChange;

 private:
  ::SimpleUserInfoModel simpleUserInfo_;
  ::UserOtherInfoModel userOtherInfo_;
  int holdingsHeard_ = 0;
  int holdingsChanges_ = 0;
  std::optional<int> changesWhenAsked_;
  bool changesInDoubt_ = false;
};
