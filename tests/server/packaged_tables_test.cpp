// The rules against the tables that ship with the game.
#include <fmt/format.h>

#include "server/server_test.h"

namespace server {
namespace {

using namespace protocol;
using PackagedTables = ServerTest;

constexpr int kCountries = 4;
constexpr int kLevelsInCountry = 32;
constexpr int kFirstOfSecondArea = 17;

TEST_F(PackagedTables, APlayerWhoNeverPaysCanFinishEveryCountryAndClaimEveryAchievement) {
  // The fixture's server gives way to one without the small tables and with a data folder of its
  // own, so the login that follows is needed for a token this server knows.
  server.emplace(Options{.dataDir = folder.path() / "packaged"});
  Login("machineCode: 'this-device'");
  Ask(REQUEST_CDK_C2S, "requestCdk { cdkCode: 'PELMORAVIP' }");
  std::chrono::sys_days day = std::chrono::year(2026) / 1 / 1;
  for (int country = 1; country <= kCountries; ++country) {
    const std::string secondArea =
        fmt::format("requestCountryPageUnlock {{ countryId: {} blockId: 2 }}", country);
    for (int position = 1; position <= kLevelsInCountry; ++position) {
      // The area is bought only when its first level, say 2017, is next. The gold gathered up to
      // then has to cover the price, or the test stops here.
      if (position == kFirstOfSecondArea)
        ASSERT_EQ(Try(REQUEST_COUNTRY_PAGE_UNLOCK_C2S, secondArea), kAccepted);
      // The day moves on before each win, so the 4 * 32 = 128 wins fall on 128 different days, the
      // first on 2 January. Achievements that count days would otherwise stay at one.
      server->SetDate(day += std::chrono::days(1));
      Win(country * 1000 + position);
    }
  }

  const Msg_S2C list = Ask(REQUEST_ACHIEVEMENTS_LIST_C2S);
  for (const auto& achievement : list.requestachievementslist().achievementdata()) {
    const std::string claim = fmt::format("requestGetGift {{ id: {} }}", achievement.achievementids());
    EXPECT_EQ(Try(REQUEST_GET_GIFT_C2S, claim), kAccepted) << claim;
  }
  for (int country = 1; country <= kCountries; ++country) {
    const Msg_S2C info =
        Ask(REQUEST_COUNTRY_INFO_C2S, fmt::format("requestCountryInfo {{ countryId: {} }}", country));
    EXPECT_TRUE(info.requestcountryinfo().iscanlight()) << country;
    EXPECT_GT(info.requestcountryinfo().souvenirids_size(), 0) << country;
  }
}

}  // namespace
}  // namespace server
