// The gate, the socket, the files, and the faults that a test can order.
#include <future>
#include <list>

#include <sys/socket.h>
#include <unistd.h>

#include "protocol/base64.h"
#include "protocol/hollow_envelope.h"
#include "server/server_test.h"
#include "server/transport/http_port.h"

namespace server {
namespace {

using namespace protocol;
using namespace std::string_literals;
using testing::HasSubstr;
using namespace std::chrono_literals;
using Transport = ServerTest;

constexpr char kBundles[] = "/pelmora_ombrisel/client_source/Android/1.0.0/Desktop/";
constexpr char kUseBulb[] = "requestUseAutoTag { goodType: AUTO_TAG }";

// It has no token and is still answered with a common result, so the tests use it to see whether a
// socket is served.
const Msg_C2S kShare = Envelope(REPORT_SHARE_C2S, "reportShare { pageName: 'shop' }");

/// Gives up after ten seconds.
bool WaitUntil(auto condition) {
  // The steady clock is used because a change of the system time must not shorten or stretch the
  // wait. The condition is tried at least once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(Transport, EveryRequestOfTheSchemaIsServedAndAnEmptyOneChangesNothing) {
  const Holdings before = server->GetHoldings();
  SocketClient socket(server->SocketPort());
  for (const ProtoId id : AllIds()) {
    // Replies share the enum with requests and are passed over. The heartbeat gets no answer, so
    // waiting for one would fail the test after ten seconds.
    if (!NameOf(id).ends_with("C2S") || id == SYSTEM_HEART_C2S) continue;
    Msg_C2S request = HollowEnvelope<Msg_C2S>(id);
    request.set_token(token);
    socket.Send(request);
    const Msg_S2C reply = socket.Receive().value();
    EXPECT_TRUE(HasBody(reply)) << NameOf(id);
    if (reply.protoid() != COMMON_RESULT_S2C) {
      // The reply to a request has the next number in the enum, except for the purchase, whose
      // reply is named here.
      EXPECT_EQ(reply.protoid(), id == REQUEST_BUY_SKU_C2S ? REQUEST_BUY_SKU_S2C : id + 1);
    } else if (!reply.commonresult().success()) {
      // A refusal is fine for an empty request, but it must give a particular reason. These two
      // codes would mean that the request broke the server's handling or was not known to it.
      EXPECT_THAT(reply.commonresult().errorcode(),
                  testing::Not(testing::AnyOf(ERROR_NORMAL, ERROR_HTTP_PROTO_ERROR)))
          << NameOf(id);
    }
  }
  EXPECT_EQ(server->GetHoldings(), before);
}

TEST_F(Transport, BadRequestsAreRefused) {
  // The form has no data, then data that is not Base64, then Base64 of something that is not a
  // message.
  for (const std::string& form : {""s, "data=***"s, "data="s + EncodeBase64("junk")}) {
    EXPECT_EQ(Http("POST", server->Url() + "/gate/app/post1", form).status, 400) << form;
  }
  EXPECT_EQ(Try(REQUEST_START_GAME_C2S), ERROR_PROTO_PARAM_NOT_ENOUGH);
  EXPECT_EQ(Try(REQUEST_LOGIN_S2C), ERROR_HTTP_PROTO_ERROR);

  SocketClient socket(server->SocketPort());
  // A whole frame of one byte that is no message. It is answered with an error and the connection
  // stays open, as the next send needs it.
  socket.Send("\0\0\0\1\xFF"s);
  EXPECT_EQ(socket.Receive()->commonresult().errorcode(), ERROR_HTTP_PROTO_ERROR);
  // Read as a length this is far above the largest frame, so the connection is closed without an
  // answer.
  socket.Send("\xFF\xFF\xFF\xFF"s);
  EXPECT_FALSE(socket.Receive());
}

TEST_F(Transport, APushWaitsForItsPlayersSocketAndAHeartbeatGetsNoAnswer) {
  EXPECT_EQ(Ask(REQUEST_SOCKET_HOST_C2S).requestsockethost().sockethost(),
            "127.0.0.1:" + std::to_string(server->SocketPort()));
  SocketClient own(server->SocketPort());
  SocketClient stranger(server->SocketPort());
  // The achievement is reached while neither socket has said whose it is, so the alert has to
  // wait.
  Win(1001);
  // The token in the heartbeat ties the socket to the player and releases the alert. Were the
  // heartbeat answered, that answer would show up in one of the two reads below.
  own.Send(Envelope(SYSTEM_HEART_C2S, "", token));
  EXPECT_EQ(own.Receive()->alertnewachievement().achievementid(), 90);
  Win(1002);
  EXPECT_EQ(own.Receive()->alertnewachievement().achievementid(), 91);

  stranger.Send(Envelope(SYSTEM_HEART_C2S));
  stranger.Send(kShare);
  // The first thing to arrive is the answer to the share, so the stranger was sent neither the
  // alerts nor an answer to its heartbeat.
  EXPECT_EQ(stranger.Receive()->commonresult().protoid(), REPORT_SHARE_C2S);
}

TEST_F(Transport, TheContentFolderTakesThePlaceOfWhatIsPackaged) {
  const std::string manifest = server->Url() + kBundles + "Bundle.txt";
  const std::string status = server->Url() + "/status/server/status";
  const char* appInfo = "requestAppInfo { channel: 'Desktop' }";
  WriteFile("assets/AssetBundle/Android/Bundle.txt", "packaged");
  EXPECT_EQ(Http("GET", manifest).body, "packaged");
  EXPECT_THAT(Http("POST", status).body, HasSubstr(R"("running":true)"));
  EXPECT_THAT(Ask(REQUEST_APP_INFO_C2S, appInfo).requestappinfo().version(), testing::EndsWith(".0"));

  // The server keeps running from here on. The same addresses must give the new content at the
  // next request.
  WriteFile("data/content/bundles/Bundle.txt", "newer");
  WriteFile("data/content/status.json", "closed");
  WriteFile("data/content/app.json", R"({"version": "9.1.0", "size": 35.5, "forceUpdate": true})");
  WriteFile("data/content/apk/9.1.0/pelmora_own.apk", "package");
  EXPECT_EQ(Http("GET", manifest).body, "newer");
  EXPECT_EQ(Http("POST", status).body, "closed");
  // The size is a number in the file and text in the reply.
  EXPECT_THAT(Ask(REQUEST_APP_INFO_C2S, appInfo).requestappinfo(),
              Reads(R"(version: "9.1.0" size: "35.5" forceUpdate: true)"));
  EXPECT_EQ(Http("GET", server->Url() + "/pelmora_ombrisel/apk/9.1.0/pelmora_own.apk").body, "package");
}

TEST_F(Transport, NewerTablesAreUsedAtOnceAndABadOneIsNamed) {
  const char* buyEgypt = "requestUnlockCountryInfo { countryId: 2 }";
  server->CheckTables();
  WriteTable("data/content/bundles", "countryconfig",
             R"([{"CountryId":1,"GoldNeeds":0},{"CountryId":2,"GoldNeeds":"x"}])");
  EXPECT_THAT([&] { server->CheckTables(); },
              testing::ThrowsMessage<std::exception>(HasSubstr("CountryConfig, row 2")));
  // A table that cannot be read fails the request. The older packaged one, in which the country
  // costs 60, is not used in its place.
  EXPECT_EQ(Try(REQUEST_UNLOCK_COUNTRY_INFO_C2S, buyEgypt), ERROR_NORMAL);

  WriteTable("data/content/bundles", "countryconfig",
             R"([{"CountryId":1,"GoldNeeds":0},{"CountryId":2,"GoldNeeds":7}])");
  EXPECT_EQ(Try(REQUEST_UNLOCK_COUNTRY_INFO_C2S, buyEgypt), kAccepted);
  EXPECT_EQ(Try(REQUEST_UNLOCK_COUNTRY_INFO_C2S, buyEgypt), ERROR_ALREADY_BUY);
  // 100 - 7 = 93: the new price was charged, and the two refused attempts cost nothing.
  EXPECT_EQ(Gold(), 93);
}

TEST_F(Transport, FilesAreServedByByteRange) {
  WriteFile("data/content/bundles/file", "0123456789");
  // The file has ten bytes, at 0 to 9. An end past the last byte is cut to it, `-3` means the last
  // three, and a start at 10 has nothing to give. Several ranges at once are not served as such,
  // and the whole file comes with status 200.
  const struct {
    const char* range;
    int status;
    const char *body, *header;
  } cases[] = {{"4-", 206, "456789", "bytes 4-9/10"}, {"2-3", 206, "23", "bytes 2-3/10"},
               {"8-99", 206, "89", "bytes 8-9/10"},   {"-3", 206, "789", "bytes 7-9/10"},
               {"10-", 416, "", "bytes */10"},        {"0-1,4-5", 200, "0123456789", "Length: 10"}};
  for (const auto& expected : cases) {
    const HttpResult result = Http("GET", server->Url() + kBundles + "file", "", expected.range);
    EXPECT_EQ(result.status, expected.status) << expected.range;
    EXPECT_EQ(result.body, expected.body);
    EXPECT_THAT(result.headers, HasSubstr(expected.header));
  }
}

TEST_F(Transport, ObjectsAreStoredAndNoAddressLeavesItsFolder) {
  const std::string address = server->Url() + "/corvane/pelmora_ombrisel/upload_file/share_pic/a.jpg";
  const std::string picture(100'000, 'p');
  EXPECT_EQ(Http("PUT", address, picture).status, 200);
  EXPECT_EQ(Http("GET", address).body, picture);

  // A key that cannot name a file is refused with the reason, and so is one that is a folder or goes through
  // an object.
  const std::string bucket = server->Url() + "/corvane/";
  // The last key has 17 parts of 250 letters. Each would do as a name, but with the slashes they
  // make 4266 bytes, more than the 4096 that Linux allows a path. The second key is a folder only
  // because the picture was stored below it.
  const struct {
    std::string key;
    const char* reason;
  } refused[] = {{std::string(300, 'k'), "may hold 255 bytes"},
                 {"pelmora_ombrisel/upload_file", "is a folder of objects"},
                 {"pelmora_ombrisel/upload_file/share_pic/a.jpg/b.jpg", "a.jpg is an object"},
                 {fmt::format("{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}/{0}",
                              std::string(250, 'k')),
                  "too long"}};
  for (const auto& [key, reason] : refused) {
    const HttpResult result = Http("PUT", bucket + key, "x");
    EXPECT_EQ(result.status, 400) << key.substr(0, 60);
    EXPECT_THAT(result.body, HasSubstr(reason));
  }
  // The refused writes touched the path of the picture, so it is read again to show that it is
  // unharmed.
  EXPECT_EQ(Http("GET", address).body, picture);

  const std::string database = (folder.path() / "data/server.db").string();
  // The paths go out just as written. They try plain and escaped dots, an absolute path after the
  // prefix, and the way out of the bundles. Reading finds nothing, and writing is refused as a bad
  // key.
  for (const std::string& path : {"/corvane/../server.db"s, "/corvane/%2e%2e/server.db"s,
                                  "/corvane/" + database, kBundles + "../../../data/server.db"s}) {
    EXPECT_EQ(Http("GET", server->Url() + path).status, 404) << path;
    EXPECT_EQ(Http("PUT", server->Url() + path, "x").status, 400) << path;
  }
}

TEST_F(Transport, AnObjectWhoseWritingAKillCutShortLeavesNothingBehind) {
  ASSERT_EQ(Http("PUT", server->Url() + "/corvane/share_pic/a.jpg", "whole").status, 200);
  // What a kill between the writing of an object and its move into place leaves.
  WriteFile("data/drafts/3f9a2c", "half");
  // The drafts are cleared when a server starts, so the leftover needs a new one. Objects already
  // in place stay.
  Restart();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data/drafts/3f9a2c"));
  EXPECT_EQ(Http("GET", server->Url() + "/corvane/3f9a2c").status, 404);
  EXPECT_EQ(Http("GET", server->Url() + "/corvane/share_pic/a.jpg").body, "whole");
}

TEST_F(Transport, AFailureStrikesItsTargetOnceAndChangesNothing) {
  server->traffic().FailNext(ERROR_GAME_ERROR, REQUEST_USE_AUTO_TAG_C2S);
  // The failure is meant for another request, so this one passes and leaves it in force.
  EXPECT_EQ(Try(REQUEST_USER_INFO_C2S), kAccepted);
  EXPECT_EQ(Try(REQUEST_USE_AUTO_TAG_C2S, kUseBulb), ERROR_GAME_ERROR);
  server->traffic().FailNext(500);
  // A number such as 500 fails the HTTP exchange itself and leaves no message to decode, so the
  // bare reply is looked at.
  EXPECT_EQ(Post(Envelope(REQUEST_USE_AUTO_TAG_C2S, kUseBulb, token)).status, 500);
  // Of the three uses only this one took effect, so the bulbs go from 3 to 2.
  EXPECT_EQ(Ask(REQUEST_USE_AUTO_TAG_C2S, kUseBulb).requestuseautotag().number(), 2);
  // Requests that were made to fail are recorded as well.
  EXPECT_EQ(server->traffic().Received(REQUEST_USE_AUTO_TAG_C2S).size(), 3);
}

TEST_F(Transport, ASpoiltReplyStillTakesEffectOnce) {
  const Msg_C2S use = Envelope(REQUEST_USE_AUTO_TAG_C2S, kUseBulb, token);
  SocketClient socket(server->SocketPort());
  // The repeated reply below comes over this socket, so the server must have taken it in before.
  WaitUntil([&] { return server->SocketCount() == 1; });
  server->traffic().CutNext();
  EXPECT_FALSE(Post(use).complete);
  server->traffic().GarbleNext();
  EXPECT_FALSE(DecodeBase64(Post(use).body));
  server->traffic().RepeatNext();
  EXPECT_EQ(Try(REQUEST_USE_AUTO_TAG_C2S, kUseBulb), kAccepted);
  // The repeat arrives here though the request came by HTTP and the socket never gave a token. The
  // number is 0 because the cut, the garbled and the repeated reply each stand for one bulb used,
  // and the repeat uses none of its own.
  EXPECT_THAT(socket.Receive()->requestuseautotag(), Reads("goodType: AUTO_TAG number: 0"));

  server->traffic().CutNext();
  socket.Send(kShare);
  EXPECT_FALSE(socket.Receive());
  WriteFile("data/content/bundles/file", "0123456789");
  // Named by its file, the cut strikes a download, which ends after half: 5 of the 10 bytes.
  server->traffic().CutNext("file");
  EXPECT_EQ(Http("GET", server->Url() + kBundles + "file").body, "01234");
}

TEST_F(Transport, AStalledRequestWaitsWhileOthersPass) {
  server->traffic().StallNext();
  auto late = std::async(std::launch::async, [&] { return Try(REQUEST_USE_AUTO_TAG_C2S, kUseBulb); });
  // The next request must not go out before the stall has caught the first, or it would be stalled
  // itself.
  WaitUntil([&] { return server->traffic().StalledCount() == 1; });
  // All 3 bulbs are still there, so the stalled request has not yet taken effect.
  EXPECT_EQ(Ask(REQUEST_USER_INFO_C2S).requestuserinfo().otherinfo().autotagnumber(), 3);
  // A stalled request does not count as activity: the server is idle while one waits.
  WaitUntil([&] { return server->traffic().IsIdle(); });
  server->traffic().Release();
  EXPECT_EQ(late.get(), kAccepted);
}

TEST_F(Transport, StopsDespiteSilentPeersAndStalledRequests) {
  // The port is in use by the fixture's server, so a second one must throw from its constructor.
  EXPECT_THROW(LocalServer({.dataDir = folder.path() / "other", .port = server->Port()}), std::system_error);
  SocketClient silent(server->Port());
  SocketClient stalled(server->SocketPort());
  server->traffic().StallNext();
  stalled.Send(kShare);
  WaitUntil([&] { return server->traffic().StalledCount() == 1; });
  // The destructor has to return although one peer never sent a byte and a request is held back.
  // Nothing releases the stall first.
  server.reset();
  EXPECT_FALSE(stalled.Receive());
}

TEST_F(Transport, APeerThatStopsReadingIsDroppedAndHoldsUpNoOther) {
  SocketClient silent(server->SocketPort());
  SocketClient reader(server->SocketPort());
  // A push goes to the sockets the server has at that moment, so both must be counted before the
  // first one.
  ASSERT_TRUE(WaitUntil([&] { return server->SocketCount() == 2; }));
  Msg_S2C news;
  news.set_protoid(COMMON_RESULT_S2C);
  news.mutable_commonresult()->set_success(true);
  // 3 MiB stay under the 4 MiB that a frame may have, and 16 of them make 48 MiB.
  news.mutable_commonresult()->set_params(std::string(3 << 20, 'n'));

  // Far more than the silent peer's queue and socket hold. The reader keeps up, two pushes behind at most.
  constexpr int kPushes = 16;
  std::atomic<int> heard = 0;
  // Push 5, for instance, waits until 3 have been heard. If the reader fails and the test returns
  // early, the future waits for this thread, which gives up after ten seconds because `WaitUntil`
  // does.
  const auto pushes = std::async(std::launch::async, [&] {
    for (int i = 0; i < kPushes && WaitUntil([&] { return heard >= i - 2; }); ++i) server->Push(news);
  });
  for (; heard < kPushes; ++heard) ASSERT_TRUE(reader.Receive()) << "push " << heard;
  pushes.wait();
  // One socket is left, and the answer to the share below shows that it is the reader's.
  EXPECT_TRUE(WaitUntil([&] { return server->SocketCount() == 1; }));
  reader.Send(kShare);
  EXPECT_EQ(reader.Receive()->commonresult().protoid(), REPORT_SHARE_C2S);
}

TEST_F(Transport, SocketsAreBoundedInCountAndInWhatTheirUnfinishedFramesHold) {
  LocalServer bounded({.dataDir = folder.path() / "bounded", .sockets = {.connections = 3, .held = 2 << 20}});
  // The largest frame that may come (its length, 4 MiB, comes first), begun and never finished.
  static_assert(kMaxFrameLength == 4 << 20);
  // The length is given as 4 because the text holds zero bytes, which would end it early. Read
  // with the highest byte first it is 0x00400000, or 4 MiB.
  const auto begun = [](size_t bytes) { return std::string("\0\x40\0\0", 4) + std::string(bytes, 'x'); };
  // Two such parts with their 4 bytes of length come to 2 MiB less 120 bytes. They fit under the
  // bound, and 1024 bytes more do not.
  constexpr size_t kPart = (1 << 20) - 64;
  // A list leaves its elements where they are. In a vector that grows, a client would be copied
  // and its socket closed twice.
  std::list<SocketClient> peers;
  for (const size_t bytes : {kPart, kPart}) {
    const size_t before = bounded.SocketBytesHeld();
    peers.emplace_back(bounded.SocketPort()).Send(begun(bytes));
    // Each part must be counted in full before the next peer comes, so that the bytes are known
    // exactly when the bound is tried.
    ASSERT_TRUE(WaitUntil([&] { return bounded.SocketBytesHeld() == before + bytes + 4; }));
  }
  SocketClient past(bounded.SocketPort());
  past.Send(begun(1024));
  // An empty text means that the server closed the connection without a word. A connection left
  // open would give nothing at all, and the match would fail.
  EXPECT_THAT(past.ReceiveToEnd(), testing::Optional(testing::IsEmpty()));

  peers.emplace_back(bounded.SocketPort());
  // The peer that went past the bound is gone and no longer counts, so this one is the third and
  // takes the last place.
  ASSERT_TRUE(WaitUntil([&] { return bounded.SocketCount() == 3; }));
  SocketClient extra(bounded.SocketPort());
  EXPECT_THAT(extra.ReceiveToEnd(), testing::Optional(testing::IsEmpty()));

  // A peer that goes gives back its room and its bytes.
  peers.pop_front();
  ASSERT_TRUE(
      WaitUntil([&] { return bounded.SocketCount() == 2 && bounded.SocketBytesHeld() == kPart + 4; }));
  SocketClient next(bounded.SocketPort());
  next.Send(kShare);
  EXPECT_EQ(next.Receive()->commonresult().protoid(), REPORT_SHARE_C2S);
}

/// A socket's two ends: the hub's, and the peer's, which reads only when told to.
struct SocketPair {
  // The hub's end goes into a `Connection` and is closed through it. The destructor here sees only
  // to the peer's end.
  SocketPair() {
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
      throw std::system_error(errno, std::generic_category());
    hubs.emplace(ends[0]);
    peer = ends[1];
  }
  ~SocketPair() { ::close(peer); }
  /// Until `bytes` have come, or the hub has closed its end.
  size_t Read(size_t bytes) const {
    std::array<char, 64 * 1024> chunk{};
    size_t read = 0;
    // The count starts at 1 only to enter the loop, and an error adds 0 instead of -1. No more
    // than `bytes` is taken, so whatever follows stays for the next call.
    for (ssize_t count = 1; read < bytes && count > 0; read += std::max<ssize_t>(count, 0))
      count = ::read(peer, chunk.data(), std::min(chunk.size(), bytes - read));
    return read;
  }
  std::optional<Connection> hubs;
  int peer = -1;
};

TEST(SocketHubBounds, AllQueuesTogetherAndThePushesThatWaitForAPlayerAreBounded) {
  constexpr size_t kFrame = 256 << 10;
  // The frames queued for all connections may come to 1 MiB. A player may have 1000 bytes waiting,
  // and all players together 2200.
  SocketHub hub({.queued = 4 * kFrame, .waitingForOne = 1000, .waiting = 2200, .patience = 10ms});
  std::list<SocketPair> silent(4);
  SocketPair reader;
  for (SocketPair& pair : silent) ASSERT_TRUE(hub.Add(*pair.hubs));
  ASSERT_TRUE(hub.Add(*reader.hubs));

  // Each silent peer alone stays within its own queue's bound; the reader keeps up.
  constexpr int kFrames = 24;
  // The reader needs a thread of its own: it has to empty its socket while the frames are being
  // sent.
  auto heard = std::async(std::launch::async, [&] { return reader.Read(kFrames * kFrame); });
  size_t most = 0;
  for (int i = 0; i < kFrames; ++i) {
    hub.SendToAll(std::string(kFrame, 'n'));
    most = std::max(most, hub.Queued());
  }
  EXPECT_LE(most, 4 * kFrame);
  EXPECT_EQ(heard.get(), kFrames * kFrame);
  // A silent peer is read only now, and gets less than the 6 MiB sent. The read ends because the
  // hub has closed its end; there is no time limit on this socket, so it would otherwise block.
  for (const SocketPair& pair : silent) EXPECT_LT(pair.Read(kFrames * kFrame), kFrames * kFrame);

  // Four pushes of 400 bytes for each of three players with no socket: two fit for each, and five in all.
  const std::string push(400, 'p');
  // For one player 2 * 400 = 800 fits under 1000 and a third push does not. In all, 5 * 400 = 2000
  // fits under 2200 and a sixth does not, so the last player is left with one.
  for (const int64_t player : {7, 8, 9}) {
    for (int i = 0; i < 4; ++i) hub.Push(player, push);
  }
  EXPECT_EQ(hub.Waiting(), 5 * push.size());
  // Naming the player sends what waited for it, and those bytes make room again: from 2000 down to
  // 1200.
  hub.Identify(*reader.hubs, 7);
  EXPECT_EQ(reader.Read(2 * push.size()), 2 * push.size());
  EXPECT_EQ(hub.Waiting(), 3 * push.size());

  for (SocketPair& pair : silent) pair.hubs->Close(), hub.Remove(*pair.hubs);
  reader.hubs->Close();
  hub.Remove(*reader.hubs);
  EXPECT_EQ(hub.Queued(), 0u);
}

/// The bounds of the HTTP port, made small. It answers with the size of the body that it received.
class HttpBounds : public testing::Test {
 protected:
  HttpBounds() {
    // The answer is the size of the body, so a test can tell from it whether the body arrived
    // whole.
    port.Start([](std::string_view request) {
      return http::Exchange(request, [](const http::Request& received) {
        return http::Response{.body = std::to_string(received.body.size())};
      });
    });
  }

  // Only the head. A test adds as much of the body as it wants to have arrived.
  static std::string Head(size_t length) {
    return fmt::format("PUT /corvane/a HTTP/1.1\r\nHost: here\r\nContent-Length: {}\r\n\r\n", length);
  }
  std::string Exchange(std::string_view request) {
    SocketClient client(port.Port());
    client.Send(request);
    // This needs the server to close after its answer. If it does not, the text returned matches
    // no status and the test fails.
    return client.ReceiveToEnd().value_or("(no end)");
  }

  static constexpr size_t kBody = 300 * 1024;
  // Declared before the port, which is built with a reference to it, and so destroyed after it.
  Traffic traffic{false};
  // One request may take two bodies' worth and all of them three, with 4096 bytes over for the
  // heads. The arrival time of two seconds is well below the ten a client waits.
  HttpPort port{
      0,
      traffic,
      {.connections = 4, .arrival = std::chrono::seconds(2), .request = 2 * kBody, .held = 3 * kBody + 4096}};
};

TEST_F(HttpBounds, ARequestThatCannotBeTakenIsRefusedBeforeItHasArrived) {
  // The first head lacks its blank line, so it is answered only when its time is up. A repeated
  // length is refused even when both agree. The body of 2 * kBody + 1 bytes is one over the bound
  // and is refused by its head alone, as no body is sent.
  const struct {
    std::string request;
    const char* status;
  } cases[] = {
      {"POST /gate/app/post1 HTTP/1.1\r\nHost: here\r\n", "408"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
      {"PUT /a HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", "400"},
      {"PUT /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411"},
      {"PUT /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nb", "400"},
      {"PUT /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nbb", "400"},
      {"GET /\r\n\r\n", "400"},
      {"GET /\r\n", "400"},
      {"GET / HTTP/2.0\r\n\r\n", "400"},
      {"GET / HTTP/1.1 HTTP/1.1\r\n\r\n", "400"},
      {Head(2 * kBody + 1), "413"},
      {Head(kBody) + std::string(kBody, 'b'), "200"},
  };
  for (const auto& [request, status] : cases) {
    EXPECT_THAT(Exchange(request), testing::StartsWith(fmt::format("HTTP/1.1 {} ", status)))
        << request.substr(0, 40);
  }
  // Refused or answered, a request must give back the bytes it held.
  EXPECT_EQ(port.Held(), 0);
}

TEST_F(HttpBounds, PeersShareTheBytesHeld) {
  SocketClient first(port.Port());
  first.Send(Head(kBody) + "b");
  SocketClient second(port.Port());
  second.Send(Head(kBody));
  // One byte of body has arrived, yet more than two bodies are held: room is set aside for the
  // declared length as soon as the head is in.
  ASSERT_TRUE(WaitUntil([&] { return port.Held() > 2 * kBody; }));
  // Two bodies' worth is allowed for one request, but with the two already held it would make
  // four, and three is the bound.
  EXPECT_THAT(Exchange(Head(2 * kBody)), testing::StartsWith("HTTP/1.1 503 "));

  first.Send(std::string(kBody - 1, 'b'));
  EXPECT_THAT(first.ReceiveToEnd(), testing::Optional(testing::EndsWith("\r\n\r\n307200")));
  // The first request has given back its share. The second still holds one body, and this one
  // brings it to exactly three, with the heads in the spare 4096 bytes.
  EXPECT_THAT(Exchange(Head(2 * kBody) + std::string(2 * kBody, 'b')), testing::EndsWith("\r\n\r\n614400"));
}

TEST_F(HttpBounds, PeersShareTheConnections) {
  std::list<SocketClient> idle;
  while (idle.size() < 4) idle.emplace_back(port.Port());
  ASSERT_TRUE(WaitUntil([&] { return port.Count() == 4; }));
  SocketClient extra(port.Port());
  // Here the peer is told why with a 503, unlike on the socket port, where an extra connection is
  // closed in silence.
  EXPECT_THAT(extra.ReceiveToEnd(), testing::Optional(testing::StartsWith("HTTP/1.1 503 ")));

  idle.pop_front();
  // The server learns of the closed connection a little later, and until then a new one would
  // still be refused.
  ASSERT_TRUE(WaitUntil([&] { return port.Count() < 4; }));
  EXPECT_THAT(Exchange(Head(0)), testing::EndsWith("\r\n\r\n0"));
}

}  // namespace
}  // namespace server
