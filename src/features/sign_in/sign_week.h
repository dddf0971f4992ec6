// The sign-in week as records: the state of each day, and what its reward is and gives.
#pragma once

#include <string>
#include <vector>

#include "account/records/reward_data.h"

namespace protocol {
class RequestSignRecord_S2C;
}

namespace sign_week {

/// Writes the server's `record` over `days`, as seen on the date `today`. Days that it lacks lose their date.
void Apply(const protocol::RequestSignRecord_S2C& record, const std::string& today, bool isVip,
           const std::vector<SignDataPtr>& days);

/// Gold and tools come by number; every other reward is one thing with an id.
bool IsCounted(SignRewardedType type);
/// "Gold", and "Gold ×50". Both are empty for a kind that we do not know.
std::string KindOf(const SignData& day);
std::string RewardOf(const SignData& day);

/// The server has given the day's reward.
void Receive(const SignData& day);

}  // namespace sign_week
