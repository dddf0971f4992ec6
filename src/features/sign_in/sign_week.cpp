/*
 * Turns the server's sign-in record into a state and a reward for each day, words that reward for
 * display and credits it to the player. Apply overwrites the day records in place, so whoever
 * holds a pointer to one sees the new values. IsCounted decides whether `rewarded` is an amount or
 * an id; Apply, RewardOf and Receive all depend on the same split, so a new kind has to be added
 * to each of them.
 */
#include "features/sign_in/sign_week.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/shop/goods.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/sign_in.h"

namespace sign_week {
namespace {

using enum SignRewardedType;

struct Wording {
  const char* kind = "";
  const char* reward = "";
};

Wording WordingOf(SignRewardedType type) {
  switch (type) {
    case ICON:
      return {text::kRewardAvatar, text::kRewardOneAvatar};
    case BGM:
      return {text::kRewardMusic, text::kRewardOneMusic};
    case PIC:
      return {text::kRewardPicture, text::kRewardOnePicture};
    case SOUVENIR:
      return {text::kRewardSouvenir, text::kRewardOneSouvenir};
    case AUTOTAG:
      return {text::kRewardBulbs, text::kRewardBulbsTimes};
    case GOLD:
      return {text::kRewardGold, text::kRewardGoldTimes};
    case ROCKET:
      return {text::kRewardRockets, text::kRewardRocketsTimes};
  }
  // Reached by a value outside the enum, which the cast in Apply can produce. SignItem shows a day
  // whose kind has no text as a wrapped present.
  return {};
}

}  // namespace

void Apply(const protocol::RequestSignRecord_S2C& record, const std::string& today, bool isVip,
           const std::vector<SignDataPtr>& days) {
  // Dates beyond the end of `days` are logged and then ignored, as the loop runs over `days`.
  if (record.dates_size() > std::ssize(days)) {
    engine::LogWarning(fmt::format("The sign-in week has {} days", record.dates_size()));
  }
  // Holds until today's date is met, so the dates have to come in ascending order.
  bool isBeforeToday = true;
  for (int i = 0; i < std::ssize(days); ++i) {
    SignData& day = *days[i];
    // Each day is reset first, so one beyond the end of the record is left without a date and not
    // started.
    day.state = SignState::NOTSTART;
    day.isToday = false;
    day.dataTime.clear();
    if (i >= record.dates_size()) continue;

    const protocol::SignDate& date = record.dates(i);
    day.dataTime = date.datetime();
    day.rewardedType = static_cast<SignRewardedType>(date.goodtype());
    // For gold with a count of 50, `rewarded` is 50; for a picture it is the picture's id.
    day.rewarded = IsCounted(day.rewardedType) ? date.goodcount() : date.goodid();
    day.isToday = day.dataTime == today;
    if (day.isToday) {
      isBeforeToday = false;
      day.state = date.finishsign() ? SignState::OVER : SignState::CAN;
      // A VIP can make up a missed day only if it is the one just before today. With today at
      // index 3, index 2 may become RETROACTIVE while a missed index 1 stays PAST. The earlier day
      // already has its state, as the loop runs forward.
      if (isVip && i > 0 && days[i - 1]->state == SignState::PAST)
        days[i - 1]->state = SignState::RETROACTIVE;
    } else if (isBeforeToday) {
      day.state = date.finishsign() ? SignState::OVER : SignState::PAST;
    }
  }
}

bool IsCounted(SignRewardedType type) { return type == AUTOTAG || type == GOLD || type == ROCKET; }

std::string KindOf(const SignData& day) { return Translate(WordingOf(day.rewardedType).kind); }

std::string RewardOf(const SignData& day) {
  // Empty for a single thing, whose `rewarded` is an id that must not be shown as a number.
  const std::string count = IsCounted(day.rewardedType) ? std::to_string(day.rewarded) : "";
  return Translate(WordingOf(day.rewardedType).reward) + count;
}

void Receive(const SignData& day) {
  const GlobalData& data = GlobalData::Instance();
  const std::string id = std::to_string(day.rewarded);
  // A value outside the enum matches no case and gives nothing.
  switch (day.rewardedType) {
    case AUTOTAG:
      return UserInfoModel::Instance().AddAutoTagNum(day.rewarded);
    case GOLD:
      return UserInfoModel::Instance().AddGoldNum(day.rewarded, true);
    case ROCKET:
      return UserInfoModel::Instance().AddRocketNum(day.rewarded);
    case SOUVENIR:
      if (const SouvenirDataPtr souvenir = data.souvenirDatas.FindOrLog(id, "souvenir"))
        souvenir->isOwn = true;
      return;
    case ICON:
    case BGM:
    case PIC:
      if (const ShopDataPtr good = data.shopDatas.FindOrLog(id, "good")) goods::Receive(*good);
      return;
  }
}

}  // namespace sign_week
