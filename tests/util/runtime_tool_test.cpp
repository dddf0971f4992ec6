/*
 * Checks the texts made from durations and numbers, the answers that depend on the current date,
 * and the reports of what a player does. The date tests set the clock first, so their results do
 * not depend on when they run. Reports are caught by a hook that keeps only the latest message, so
 * each is examined before the next is sent.
 */
#include "util/runtime_tool.h"

#include "engine/device/device.h"
#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"
#include "support/hosted_test.h"
#include "util/app_hooks.h"

using namespace std::chrono;

namespace {

struct RuntimeToolTest : HostedTest {
  // Moves the clock by the gap between the wanted and the present local time. If that jump crosses
  // a change to summer time, local time ends up an hour off, and the second pass closes that gap.
  static void setWallClock(DateTime time) {
    for (int pass = 0; pass < 2; ++pass)
      Clock::SetNow(Clock::Now() + (time - LocalNow()));  // Summer time may shift it.
  }
};

TEST_F(RuntimeToolTest, DurationsAndNumberWords) {
  const std::tuple<int, int, const char*> durations[] = {
      {60, 0, "00时00分60秒"},        {61, 0, "00时01分01秒"},        {3600, 0, "00时60分00秒"},
      {86400, 1, "00天24小时00分钟"}, {90000, 1, "01天01小时00分钟"}, {1800, 2, "30min"},
      {48 * 3600, 2, "48h"}};
  // With type 0, 60 s still reads as 60 seconds and 61 s as one minute and one second; 3600 s
  // likewise stays at 60 minutes.
  for (const auto& [time, type, text] : durations) EXPECT_EQ(RuntimeTool::RevertToTime(time, type), text);
  const std::pair<int, const char*> numbers[] = {{7, "七"}, {10, "一十零"}, {105, "一百五"}, {-5, "零十五"}};
  for (const auto& [number, words] : numbers) EXPECT_EQ(RuntimeTool::NumberToChinese(number), words);
}

TEST_F(RuntimeToolTest, Dates) {
  setWallClock(local_days(2023y / March / 1) + 13h + 59min);
  // A birthday counts from its own day: born on 1 March 2000 gives 23, while one day short of the
  // birthday gives 21, not 22.
  EXPECT_EQ(RuntimeTool::GetAgeByNow(local_days(2000y / March / 1)), 23);
  EXPECT_EQ(RuntimeTool::GetAgeByNow(local_days(2001y / March / 2)), 21);
  EXPECT_EQ(RuntimeTool::GetCurrentTimeStage(), TimeStage::Noon);
  // From 13:59 to midnight are 10 hours and 1 minute. The tolerance allows for the clock running
  // on since it was set.
  EXPECT_NEAR(RuntimeTool::GetTotalSeconds(), 10 * 3600 + 60, 0.1);

  // Gives a moment in the past as text, in milliseconds since the epoch, the form IsTimeEnd reads.
  const auto ago = [](hours age) {
    return std::to_string(floor<milliseconds>(Clock::Now() - age).time_since_epoch().count());
  };
  // The limit lies between 84 and 99 hours of age.
  EXPECT_TRUE(RuntimeTool::IsTimeEnd(ago(99h)));
  EXPECT_FALSE(RuntimeTool::IsTimeEnd(ago(84h)));
  EXPECT_TRUE(RuntimeTool::IsTimeEnd("123456789012"));
}

TEST_F(RuntimeToolTest, TracksGoByDeviceUntilSignIn) {
  protocol::Msg_C2S sent;
  AppHooks::Current().sendTrackReport = Bind(this, [&](const protocol::Msg_C2S& message) { sent = message; });
  RuntimeTool::RecordTrack("LoginNode");
  EXPECT_EQ(sent.protoid(), protocol::REPORT_DEVICE_TRACK_C2S);
  EXPECT_EQ(sent.reportdevicetrack().machinecode(), engine::Device::UniqueId());
  EXPECT_FALSE(sent.reportdevicetrack().has_paramjson());

  // From here on there is a token, so reports go by user rather than by machine code.
  AppHooks::Current().currentToken = [] { return "token"; };
  const struct {
    int countryId = 2, levelId = 17, levelType = 1;
    bool isPass = true;
  } level;
  // The level's members are sent under short keys, such as countryId as cid.
  RuntimeTool::ReportSettleGame("gct", level);
  EXPECT_EQ(sent.protoid(), protocol::REPORT_USER_TRACK_C2S);
  EXPECT_EQ(sent.reportusertrack().paramjson(), R"({"cid":2,"lid":17,"lt":1,"p":true})");
  RuntimeTool::ReportEnterCountry("ln", 3);
  EXPECT_EQ(sent.reportusertrack().paramjson(), R"({"cid":3})");
}

}  // namespace
