/*
 * Runs the helpers that use the network against a local stub server and records what their
 * callbacks hear. Requests are started first and finish only as the tests step the engine, so the
 * order of calls, steps and checks matters. The tests cover plain requests, downloads that are
 * stored in the data folder, and location lookups that combine the device's position with replies
 * from the server.
 */
#include "engine/device/device.h"
#include "support/hosted_test.h"
#include "support/web_stub.h"
#include "util/root_host.h"

using engine::Device, engine::WebResponse, httplib::Request, httplib::Response;
using testing::ElementsAre;

namespace {

struct MiscUtilsWebTest : HostedTest {
  WebStub server;
};

TEST_F(MiscUtilsWebTest, ARequestEndsInExactlyOneCallback) {
  server.Post("/echo", [](const Request& in, Response& out) { out.body = in.body; });
  std::vector<std::string> heard;
  const MiscUtils::WebCallback success =
      Bind(this, [&](const WebResponse* reply) { heard.push_back(reply->body); });
  // A failure comes with the reply if the server answered, and with null if no request could be
  // sent.
  const MiscUtils::WebCallback fail = Bind(this, [&](const WebResponse* reply) {
    heard.push_back(reply ? std::to_string(reply->status) : "offline");
  });

  MiscUtils::SendHttpPutRequest(server.url("/echo"), "raw", success, fail, 10);
  MiscUtils::SendHttpPostRequest(server.url("/missing"), {}, success, fail, 10);
  // The two requests already under way are not affected; only the one started after this fails.
  Device::SetReachability(engine::Reachability::None);
  MiscUtils::SendHttpGetRequest(server.url("/echo"), success, fail, 10);
  // Being offline is reported within the call itself, before any step. The other two need steps to
  // arrive.
  EXPECT_THAT(heard, ElementsAre("offline"));
  step(3);
  EXPECT_THAT(heard, ElementsAre("offline", "raw", "404"));
}

TEST_F(MiscUtilsWebTest, OnlyARealPictureIsDeliveredAndKeptInsideItsFolder) {
  server.Get("/good",
             [png = engine::Picture({4, 2}).EncodePng()](const Request&, Response& out) { out.body = png; });
  server.Get("/bad", [](const Request&, Response& out) { out.body = "<html>"; });
  // Returns the width of the delivered sprite, 0 when the callback got none, or -1 if it was never
  // called. The steps must finish the download before this returns, as the callback writes to a
  // local variable.
  const auto width = [&](const char* path, const char* copy) {
    float found = -1;
    RootHost().StartRoutine(MiscUtils::DownloadImageWithParam(
        server.url(path),
        Bind(this, [&](SpritePtr sprite, float none) { found = sprite ? sprite->size().x : none; }), 0.0f,
        copy));
    step(2);
    return found;
  };
  EXPECT_EQ(width("/good", "a/good.png"), 4);
  EXPECT_EQ(width("/bad", "bad.png"), 0);
  // The picture itself is good here; its path is what gets it refused.
  EXPECT_EQ(width("/good", "../out.png"), 0);
  // The search covers the whole data folder, so it would also find a copy that had climbed out of
  // sprite.
  EXPECT_THAT(
      MiscUtils::GetFileInfoFromFolder(dataFolder(), MiscUtils::SearchOption::AllDirectories, "*.png"),
      ElementsAre(dataFolder() / "sprite/a/good.png"));

  // The first call answers with the address it was given and fetches a copy meanwhile; once that
  // is stored, the same call answers with the local path.
  EXPECT_EQ(MiscUtils::CheckAudio(server.url("/good"), "tune"), server.url("/good"));
  step(2);
  EXPECT_EQ(MiscUtils::CheckAudio(server.url("/good"), "tune"), dataFolder() / "audio/tune");
}

TEST_F(MiscUtilsWebTest, LocationNeedsAKeyAndReadsEscapedReplies) {
  server.Post("/location/ip", [](const Request&, Response& out) {
    out.body =
        R"({"content": {"point": {"x": "1", "y": "2"}, "address_detail": {"province": "\"A\"", "city": "\u5317"}}})";
  });
  // The reply repeats the location and key it was sent as the city's name, so the expected result
  // also shows what the request contained.
  server.Post("/reverse_geocoding/v3", [](const Request& in, Response& out) {
    out.body = R"({"result": {"addressComponent": {"city": ")" + in.get_param_value("location") +
               in.get_param_value("ak") + "\"}}}";
  });
  std::vector<std::optional<Location>> heard;
  const MiscUtils::LocationCallback note =
      Bind(this, [&](const std::optional<Location>& at) { heard.push_back(at); });
  MiscUtils::GetLocationByGPS(note);
  MiscUtils::GetLocationByIP(note);
  // Without a key both lookups answer at once with nothing. The exchange empties the list for the
  // second half.
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre(std::nullopt, std::nullopt));

  AppSettings::Use({.maps = {server.url(""), "KEY"}});
  Device::location() = {.enabledByUser = true, .fix = {{.latitude = 39.5, .longitude = 116.25}}};
  // The service has to be started before a position can be read from it.
  MiscUtils::StartGPS(10, 10);
  MiscUtils::GetLocationByGPS(note);
  MiscUtils::GetLocationByIP(note);
  MiscUtils::GetLocationByGPS(note);  // The first reading stopped the service.
  runUntil([&] { return heard.size() == 3; }, 34);
  EXPECT_THAT(heard, ElementsAre(Location{"116.25", "39.5", "", "39.5,116.25KEY", ""},
                                 Location{"1", "2", "\"A\"", "北", "-1"}, std::nullopt));
}

}  // namespace
