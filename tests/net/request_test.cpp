/*
 * Checks how a Request ends when the gate answers well, badly, late or not at all, and what
 * replies and pushes may change in the client. Gate sends through the ordinary test traffic and
 * collects replies and failure codes in one list, which Ends drains after a few frames.
 * HostileGate puts an HTTP server of its own in front of the local one, where a test arms an
 * attack for the next request and the others are forwarded. Several tests finish with a plain
 * request or a comparison with the server's holdings, to show that the client recovered.
 */
#include "net/request.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "account/global_data.h"
#include "account/login_manager.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "framework/translate.h"
#include "net/message_event_pool_manager.h"
#include "net/message_processor.h"
#include "net/net_work_config_utils.h"
#include "net/socket_client.h"
#include "protocol/base64.h"
#include "protocol/frames.h"
#include "support/game.h"
#include "support/resident.h"
#include "support/web_stub.h"
#include "text/account.h"

namespace {

using testing::ElementsAre, testing::IsEmpty;
constexpr auto kAsk = protocol::REQUEST_SERVER_TIME_C2S;
constexpr auto kAnswer = protocol::REQUEST_SERVER_TIME_S2C;
// Stands in the same list as the failure codes, so one list shows both how a request ended and how
// often.
constexpr int kReplied = 1;

std::string Encoded(const protocol::Msg_S2C& reply) {
  return protocol::EncodeBase64(protocol::BuildPackage(reply, false));
}

protocol::Msg_S2C Reply(std::optional<int64_t> time) {
  protocol::Msg_S2C reply;
  reply.set_protoid(kAnswer);
  // Without a time the envelope has its id but no body, which is a different message from one
  // whose time is 0.
  if (time) reply.mutable_requestservertime()->set_time(*time);
  return reply;
}

struct Gate : GameTest {
  Gate() { signIn(); }

  // Returns what Request::Send returns: false when the guard is still held by an earlier request.
  // Both callbacks write to one list, so a request that ended twice, or both replied and failed,
  // would leave two entries.
  bool Send(protocol::ProtoId id = kAsk) {
    return Request(id)
        .OneAtATime(guard)
        .OnReply(Bind(this, [this] { ends.push_back(kReplied); }))
        .OnFailure(Bind(this, [this](int code) { ends.push_back(code); }))
        .Send();
  }
  std::vector<int> Ends() {
    step(3);
    // Taking the list also clears it, so the next case starts empty.
    return std::exchange(ends, {});
  }

  InFlight guard;
  std::vector<int> ends;
};

TEST_F(Gate, ARequestEndsExactlyOnceAndFreesItsGuardWhateverHappens) {
  // Copies the body into the closure, because the strings passed in the table are temporaries that
  // are gone by the time a row is arranged.
  const auto answer = [this](std::string body) { return [=, this] { traffic().AnswerNext(body, kAsk); }; };
  // Each row gives the one expected end and the number of errors logged on the way. The quoted row
  // wraps the base64 text in quotes and puts another after its second character, so "abcd" would
  // travel as "ab"cd" with its outer quotes, and must still be read.
  const struct {
    const char* name;
    std::function<void()> arrange;
    int end;
    size_t errors = 0;
  } cases[] = {
      {"answered", [] {}, kReplied},
      {"repeated", [this] { traffic().RepeatNext(kAsk); }, kReplied},
      {"quoted", answer('"' + Encoded(Reply(1)).insert(2, "\"") + '"'), kReplied},
      {"refused", [this] { traffic().FailNext(protocol::ERROR_GAME_ERROR, kAsk); },
       protocol::ERROR_GAME_ERROR},
      {"status 500", [this] { traffic().FailNext(500, kAsk); }, protocol::kTransportFailure},
      {"cut", [this] { traffic().CutNext(kAsk); }, protocol::kTransportFailure},
      {"garbled", [this] { traffic().GarbleNext(kAsk); }, Request::kNoAnswer, 1},
      {"empty", answer(""), Request::kNoAnswer, 1},
      {"bodiless, which reads as a time of 0", answer(Encoded(Reply(std::nullopt))), kReplied},
      {"merely acknowledged", answer(Encoded(protocol::SuccessResult(kAsk))), Request::kNoAnswer},
      {"offline", [] { engine::Device::SetReachability(engine::Reachability::None); }, Request::kNoAnswer},
  };
  // The offline row has to stay last: it sets reachability to None and nothing in the loop sets it
  // back, so a row after it would run offline too.
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    each.arrange();
    EXPECT_TRUE(Send());
    // The first request still holds the guard, so the second is turned away and must add no end of
    // its own.
    EXPECT_FALSE(Send());
    // Not even a failure known at once, such as being offline, is reported from inside Send;
    // callers hear of it in a later frame.
    EXPECT_THAT(ends, IsEmpty());
    EXPECT_THAT(Ends(), ElementsAre(each.end));
    // Were the guard still held, the next row's first Send would be refused.
    EXPECT_FALSE(guard);
    EXPECT_EQ(takeErrors().size(), each.errors);
  }
}

TEST_F(Gate, ABodyThatWasLeftOutReadsAsEmptyUnlessItRequiresSomething) {
  using namespace protocol;
  // Each row pairs a request with the reply id that is sent bare. The first three replies are
  // usable with nothing in them, while the user info has required content and so counts as no
  // answer.
  const std::tuple<ProtoId, ProtoId, int> cases[] = {
      {REQUEST_GAME_LEVEL_STATUS_C2S, REQUEST_GAME_LEVEL_STATUS_S2C, kReplied},
      {REQUEST_SIGN_RECORD_C2S, REQUEST_SIGN_RECORD_S2C, kReplied},
      {REQUEST_COUNTRY_PAGE_DATA_C2S, REQUEST_COUNTRY_PAGE_DATA_S2C, kReplied},
      {REQUEST_USER_INFO_C2S, REQUEST_USER_INFO_S2C, Request::kNoAnswer},
  };
  for (const auto& [request, reply, end] : cases) {
    SCOPED_TRACE(NameOf(request));
    Msg_S2C bare;
    bare.set_protoid(reply);
    traffic().AnswerNext(Encoded(bare), request);
    Send(request);
    EXPECT_THAT(Ends(), ElementsAre(end));
    // Only the refused reply is logged; the ones read as empty leave no error.
    EXPECT_EQ(takeErrors().size(), end == kReplied ? 0u : 1u);
  }
}

TEST_F(Gate, AnAnswerToSomethingElseIsNoSuccess) {
  constexpr auto kReport = protocol::REPORT_CLICK_COUNT_C2S;
  // A plain acknowledgement is enough for this report, but only when it names the report itself.
  // One that names another request, or a full reply to another question, ends it as unanswered.
  for (const auto& [answer, end] : {std::pair(Reply(1), Request::kNoAnswer),
                                    {protocol::SuccessResult(kAsk), Request::kNoAnswer},
                                    {protocol::SuccessResult(kReport), kReplied}}) {
    traffic().AnswerNext(Encoded(answer), kReport);
    Send(kReport);
    EXPECT_THAT(Ends(), ElementsAre(end));
  }
}

TEST_F(Gate, AClaimedReplyReachesNoListenerButTheStandingOnes) {
  int listened = 0;
  const auto count = Bind(this, [&listened] { ++listened; });
  MessageEventPoolManager::AddMessageListener(kAnswer, count);
  Send();
  EXPECT_THAT(Ends(), ElementsAre(kReplied));
  // The Request's own callback took the reply, so the listener for the same id was passed over.
  EXPECT_EQ(listened, 0);

  // Sent without a Request, the same question has nobody to claim its reply, which then goes to
  // the listener. That is the single call counted below.
  MessageProcessor::SendHttpMessage(kAsk);
  server().SetHoldings({.gold = 5'000'000'000});
  Send(protocol::REQUEST_USER_INFO_C2S);
  EXPECT_THAT(Ends(), ElementsAre(kReplied));
  EXPECT_EQ(listened, 1);
  // A claimed profile still updates the player's holdings. The amount is above 2,147,483,647, so
  // it would also show a count cut to 32 bits.
  EXPECT_EQ(clientHoldings().gold, 5'000'000'000);
}

// Where the socket connects is learnt from the gate that was asked, and from no push.
TEST_F(Gate, ASocketHostIsTakenOnlyInAnswerToTheClientsOwnQuestion) {
  const int thief = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(0x7F000002)}};
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(thief, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(thief, 4), 0);
  getsockname(thief, reinterpret_cast<sockaddr*>(&address), &size);
  protocol::Msg_S2C elsewhere;
  elsewhere.set_protoid(protocol::REQUEST_SOCKET_HOST_S2C);
  elsewhere.mutable_requestsockethost()->set_sockethost(fmt::format("127.0.0.2:{}", ntohs(address.sin_port)));

  // The false host is offered in two ways: pushed over the socket, then given by the gate as the
  // answer to a question about the time. Neither may be believed.
  server().Push(elsewhere);
  traffic().AnswerNext(Encoded(elsewhere), kAsk);
  Send();
  EXPECT_THAT(Ends(), ElementsAre(Request::kNoAnswer));
  MessageProcessor::SendMessage(protocol::SYSTEM_HEART_C2S);
  step(3);
  pollfd waiting{.fd = thief, .events = POLLIN};
  // A listening socket becomes readable when a connection is waiting, so 0 after 200 ms means that
  // nobody called.
  EXPECT_EQ(poll(&waiting, 1, 200), 0) << "the socket moved";
  EXPECT_EQ(server().SocketCount(), 1);

  // Now the client asks for the host itself and gets the local server's answer. The link must be
  // up and the other listener still untouched.
  NetWorkConfigUtils::GetSocketUrl();
  step(3);
  EXPECT_EQ(poll(&waiting, 1, 0), 0);
  EXPECT_TRUE(SocketClient::Instance().link().IsConnected());
  close(thief);
}

TEST_F(Gate, AnAnswerToAnEarlierLoginChangesNothing) {
  stallNext(protocol::REQUEST_USER_INFO_C2S);
  Send(protocol::REQUEST_USER_INFO_C2S);
  // The sign-out comes while the profile is held back, so the reply belongs to a login that has
  // ended. It must neither count as a reply nor fill the holdings, which stay at their defaults.
  LoginManager::Instance().SignOut();
  releaseStalled();
  EXPECT_THAT(Ends(), ElementsAre(Request::kNoAnswer));
  EXPECT_EQ(clientHoldings(), server::Holdings());
}

TEST_F(Gate, RefusalsShowTheirOwnTips) {
  const std::pair<protocol::ErrorCode, const char*> cases[] = {
      {protocol::ERROR_CODE_CHECK_ERROR, text::kCodeWrong},
      {protocol::ERROR_CDK_PAST, text::kRedeemCodeExpired},
      {protocol::ERROR_NORMAL, text::kCodeNotSent},
  };
  protocol::RequestPhoneCode_C2S body;
  body.set_phonenum("13800000000");
  // One success first, so that the flag is true and the last expectation proves that the refusals
  // cleared it.
  Request(body).Send();
  step(2);
  EXPECT_TRUE(LoginManager::Instance().isSendCodeSuccess);

  for (const auto& [code, tip] : cases) {
    traffic().FailNext(code, protocol::REQUEST_PHONE_CODE_C2S);
    Request(body).Send();
    step(2);
    EXPECT_EQ(tipText(), Translate(tip));
  }
  EXPECT_FALSE(LoginManager::Instance().isSendCodeSuccess);
}

TEST_F(Gate, PushesArriveOneAFrameAndOnlyWhileTheAppHasTheFocus) {
  int heard = 0;
  MessageEventPoolManager::AddMessageListener(kAnswer, Bind(this, [&heard] { ++heard; }));
  MessageProcessor::SendMessage(protocol::SYSTEM_HEART_C2S);
  step();
  // Without focus the pushes wait. Three frames would be enough to deliver both, so the zero comes
  // from the focus and not from lack of time.
  engine().SetFocus(false);
  server().Push(Reply(1));
  server().Push(Reply(2));
  step(3);
  EXPECT_EQ(heard, 0);

  engine().SetFocus(true);
  // The pushes were kept, and they come out singly: one after this frame, two after the next.
  step();
  EXPECT_EQ(heard, 1);
  step();
  EXPECT_EQ(heard, 2);
}

/// A gate of the suite's own between the client and the local server. It passes on what it does not attack.
struct HostileGate : GameTest {
  using Attack = std::function<void(const httplib::Request&, httplib::Response&)>;

  HostileGate() {
    gate.Post(R"(/gate/app/post\d+)", [this](const httplib::Request& in, httplib::Response& out) {
      // An armed attack replaces the forwarding altogether. Without one the request goes on to the
      // local server, and a server that can't be reached becomes a 502.
      if (const Attack next = TakeAttack()) return next(in, out);
      const auto answer =
          httplib::Client(server().Url()).Post(in.path, in.body, "application/x-www-form-urlencoded");
      out.status = answer ? answer->status : 502;
      if (answer) out.body = answer->body;
    });
    // Must be set before signIn, so that the login and all that follows already pass through this
    // gate.
    settings.servers.gate = gate.url("");
    signIn();
  }

  Attack TakeAttack() {
    // The test's thread arms the attack and the gate's threads take it, hence the lock. Swapping
    // in null makes it good for one request only.
    const std::scoped_lock lock(mutex);
    return std::exchange(attack, nullptr);
  }
  void AttackNext(Attack next) {
    const std::scoped_lock lock(mutex);
    attack = std::move(next);
  }
  static Attack Answering(const protocol::Msg_S2C& reply) {
    // The reply is encoded here, once, and the closure carries its own copy of the text to the
    // gate's thread.
    return [body = Encoded(reply)](const httplib::Request&, httplib::Response& out) { out.body = body; };
  }
  static protocol::Msg_S2C Profile(int64_t gold, bool hasName = true) {
    protocol::Msg_S2C reply;
    reply.set_protoid(protocol::REQUEST_USER_INFO_S2C);
    protocol::SimpleUserInfo& simple = *reply.mutable_requestuserinfo()->mutable_simpleinfo();
    // Uses the signed-in player's own id, so that the gold or the missing name is the only thing
    // wrong with the profile.
    simple.set_userid(UserInfoModel::Instance().UserId());
    if (hasName) simple.set_nickname("Mallory");
    reply.mutable_requestuserinfo()->mutable_otherinfo()->set_gold(gold);
    return reply;
  }
  /// Sends a request that the next attack answers; its failures and replies.
  std::vector<int> Attacked(Attack next, protocol::ProtoId id = kAsk) {
    // Armed before sending, as the gate may take the request at once. A null attack means the
    // request is simply forwarded, which the tests use to see that the client still works.
    AttackNext(std::move(next));
    std::vector<int> heard;
    Request(id)
        .OnReply(Bind(this, [&heard] { heard.push_back(kReplied); }))
        .OnFailure(Bind(this, [&heard](int code) { heard.push_back(code); }))
        .Send();
    // Real HTTP takes an unknown number of frames, so this waits for an end instead of stepping a
    // fixed count. The wait also keeps the local list alive for the callbacks that refer to it.
    runUntil([&] { return !heard.empty(); });
    return heard;
  }

  std::mutex mutex;
  Attack attack;
  WebStub gate;
};

TEST_F(HostileGate, ARedirectCarriesNeitherTheTokenNorTheEnvelopeAway) {
  WebStub thief("127.0.0.2");
  std::atomic<int> stolen = 0;
  // Both methods are counted: a client that follows a 303 comes back with GET, while 307 and 308
  // repeat the POST together with its body.
  thief.Post(".*", [&](const httplib::Request&, httplib::Response&) { ++stolen; });
  thief.Get(".*", [&](const httplib::Request&, httplib::Response&) { ++stolen; });
  const std::string elsewhere = thief.url("");  // started here, not on the gate's threads
  for (const int status : {301, 302, 303, 307, 308}) {
    const auto redirect = [elsewhere, status](const httplib::Request& in, httplib::Response& out) {
      out.set_redirect(elsewhere + in.path, status);
    };
    // The redirect itself is the failure, reported like any other broken transport.
    EXPECT_THAT(Attacked(redirect), ElementsAre(protocol::kTransportFailure)) << status;
  }
  EXPECT_EQ(stolen, 0);
  EXPECT_THAT(Attacked(nullptr), ElementsAre(kReplied));
}

TEST_F(HostileGate, AnAnswerBeyondItsBoundIsRefusedWithoutBeingHeld) {
  // 2 shifted by 30 is 2 GiB, far above the 128 MiB by which memory may grow below.
  constexpr size_t kDeclared = size_t{2} << 30;
  const std::string zeros(64 << 10, '0');
  // Declares its full length up front, so it can be refused from the header alone. The zeros are
  // copied into the provider, which runs after this handler has returned.
  const auto endless = [zeros](const httplib::Request&, httplib::Response& out) {
    out.set_content_provider(kDeclared, "text/plain", [zeros](size_t, size_t, httplib::DataSink& sink) {
      return sink.write(zeros.data(), zeros.size());
    });
  };
  // Sent in chunks with no length declared, so the client can only notice the excess by counting
  // what arrives.
  const auto unsaid = [zeros](const httplib::Request&, httplib::Response& out) {
    out.set_chunked_content_provider("text/plain", [zeros](size_t offset, httplib::DataSink& sink) {
      return offset < kDeclared && sink.write(zeros.data(), zeros.size());
    });
  };
  const ResidentWatch watch;
  for (const Attack& attack : {Attack(endless), Attack(unsaid)}) {
    EXPECT_THAT(Attacked(attack), ElementsAre(protocol::kTransportFailure));
    EXPECT_LE(watch.rise(), 128);
  }
  RecordProperty("MiB", fmt::format("{:.0f} peak, {:.0f} rise", watch.peak(), watch.rise()));
  EXPECT_THAT(Attacked(nullptr), ElementsAre(kReplied));
}

TEST_F(HostileGate, AValueOutOfRangeIsRefusedAndTheLastGoodOneStays) {
  setHoldings({.gold = 777});
  const UserInfoModel& user = UserInfoModel::Instance();
  const std::string name = user.NickName(), shownId = user.ShowId();
  // Two profiles have gold below zero; the third has plausible gold but lacks its nickname. None
  // may be taken even in part.
  for (const auto& [gold, hasName] : {std::pair<int64_t, bool>(-5, true), {-1'000'000, true}, {5, false}}) {
    EXPECT_THAT(Attacked(Answering(Profile(gold, hasName)), protocol::REQUEST_USER_INFO_C2S),
                ElementsAre(Request::kNoAnswer));
  }
  // Pushed, unasked: one out of range is refused too, and a plausible one is read back from the gate.
  server().Push(Profile(-5, true));
  server().Push(Profile(5, false));
  server().Push(Profile(999'999, true));
  runFor(1);
  // Three refused answers and two refused pushes make five. The plausible push logs nothing.
  EXPECT_EQ(takeErrors().size(), 5u);
  // Not 999,999: a push only prompts the client to ask the gate, whose answer still says 777.
  EXPECT_EQ(clientHoldings().gold, 777);
  EXPECT_EQ(user.NickName(), name);
  EXPECT_EQ(user.ShowId(), shownId);
}

// The gold that comes with a membership is told ahead of the purchase, and added when it is paid for.
TEST_F(HostileGate, TheGoldThatComesWithVipIsCheckedAndNoGrantTakesACountPastWhatItHolds) {
  GlobalData& global = GlobalData::Instance();
  global.RequestSkuInfo();
  runFor(1);
  // Read from an honest answer first, so there is a good value for the forged one to threaten.
  const int offered = global.UnlockVIPRewGold;
  ASSERT_GT(offered, 0);
  protocol::Msg_S2C vip;
  vip.set_protoid(protocol::REQUEST_VIP_INFO_S2C);
  vip.mutable_requestvipinfo()->set_skuid(1);
  vip.mutable_requestvipinfo()->set_price(30);
  vip.mutable_requestvipinfo()->set_parameter(-1'000'000);
  // The attack is spent on the next request, so it is armed directly before the offer is asked for
  // again.
  AttackNext(Answering(vip));
  global.RequestSkuInfo();
  runFor(1);
  EXPECT_EQ(global.UnlockVIPRewGold, offered);
  EXPECT_THAT(takeErrors(), ElementsAre(testing::HasSubstr("parameter is -1000000")));

  // A count that no server holds is within range, but nothing may be added to it.
  UserInfoModel& user = UserInfoModel::Instance();
  constexpr int64_t kMostGold = std::numeric_limits<int64_t>::max();
  constexpr int kMostTools = std::numeric_limits<int>::max();
  // One row for each kind of count: how to forge it in a profile, how the client adds to it, and
  // how to read it back from the holdings.
  struct Count {
    const char* name;
    std::function<void(protocol::UserOtherInfo&)> makeUp;
    std::function<void()> add;
    std::function<int64_t(const server::Holdings&)> of;
  };
  // Each count starts at or just below the top of its type. The rockets stand at 2,147,483,646,
  // and adding 2 would pass the greatest int by one.
  const Count counts[] = {
      {"gold", [&](auto& other) { other.set_gold(kMostGold - 10); }, [&] { user.AddGoldNum(offered, true); },
       [](const server::Holdings& held) { return held.gold; }},
      {"bulbs", [](auto& other) { other.set_autotagnumber(kMostTools); }, [&] { user.AddAutoTagNum(5); },
       [](const server::Holdings& held) { return held.bulbs; }},
      {"rockets", [](auto& other) { other.set_minrocket(kMostTools - 1); }, [&] { user.AddRocketNum(2); },
       [](const server::Holdings& held) { return held.rockets; }},
  };
  for (const auto& [name, makeUp, add, of] : counts) {
    SCOPED_TRACE(name);
    // Resets the server to small totals for each row, so the forged count is unlike the real one
    // it must return to.
    setHoldings({.gold = 777, .bulbs = 3, .rockets = 4});
    protocol::Msg_S2C profile = Profile(777);
    makeUp(*profile.mutable_requestuserinfo()->mutable_otherinfo());
    EXPECT_THAT(Attacked(Answering(profile), protocol::REQUEST_USER_INFO_C2S), ElementsAre(kReplied));
    // Read before adding, because the refused grant must leave exactly this number, neither
    // wrapped round nor clamped.
    const int64_t madeUp = of(clientHoldings());
    add();
    EXPECT_EQ(of(clientHoldings()), madeUp);
    // Gives the client time to ask for the profile again; the attack is spent, so this answer is
    // the server's own.
    runFor(1);
    EXPECT_THAT(takeErrors(), ElementsAre(testing::HasSubstr("is beyond any count")));
    EXPECT_EQ(clientHoldings(), server().GetHoldings()) << "the server's own total is read back";
  }
}

// Each profile pushed unasked has the gate asked for the profile, which a server could push by the thousand.
TEST_F(HostileGate, AStormOfUnaskedProfilesAsksTheGateOnceAndOnceMoreAfterIt) {
  // Signing in may already have asked for the profile, so the test counts from here instead of
  // from zero.
  const size_t asked = received(protocol::REQUEST_USER_INFO_C2S).size();
  stallNext(protocol::REQUEST_USER_INFO_C2S);
  server().Push(Profile(999));
  // Waits until the first question is out and held back, so that the 200 pushes all meet a request
  // in flight.
  runUntil([&] { return received(protocol::REQUEST_USER_INFO_C2S).size() == asked + 1; });
  for (int i = 0; i < 200; ++i) server().Push(Profile(999));
  // Pushes are taken one a frame, so 200 of them need 200 frames to be seen before the answer is
  // let go.
  runFor(5);
  releaseStalled();
  runFor(1);
  // One held question and one more for everything pushed meanwhile: two, where asking for each
  // push would make 201.
  EXPECT_EQ(received(protocol::REQUEST_USER_INFO_C2S).size(), asked + 2);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

}  // namespace
