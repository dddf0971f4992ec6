#include <atomic>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "engine/web/transfer.h"
#include "engine/web/web_request.h"
#include "support/test_engine.h"
#include "support/web_stub.h"

using engine::WebCall, engine::WebRequest, engine::WebResponse;
using httplib::Request, httplib::Response;
using Result = WebResponse::Result;

namespace {

struct WebTest : testing::Test, TestEngine {
  WebTest() {
    server.Get("/digits", [](const Request&, Response& out) { out.set_content("0123456789", "text/plain"); });
    server.Get("/stall", [wait = release.get_future().share()](const Request&, Response&) { wait.wait(); });
    server.Get("/escape", [](const Request&, Response& out) { out.set_redirect("file:///etc/hostname"); });
    server.Post("/form", [](const Request& in, Response& out) { out.body = in.get_param_value("a&b"); });
    server.Put("/put",
               [](const Request& in, Response& out) { out.body = in.get_header_value("X-Name") + in.body; });
  }
  ~WebTest() override { release.set_value(); }

  WebResponse fetch(const WebRequest& request) {
    const WebCall call = request.Send();
    runUntil([&] { return call.done(); });
    return call.response();
  }

  std::promise<void> release;
  WebStub server;
};

TEST_F(WebTest, CarriesFormsHeadersAndBytesPastAnyProxy) {
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  const std::string awkward("+/= 中\0&", 9);
  EXPECT_EQ(fetch(WebRequest::Post(server.url("/form"), {{"x", "1"}, {"a&b", awkward}})).body, awkward);
  EXPECT_EQ(fetch(WebRequest::Put(server.url("/put"), awkward).SetHeader("X-Name", "n")).body, "n" + awkward);
  unsetenv("http_proxy");

  std::string heard;
  WebRequest::Get(server.url("/digits")).Send(Bind(this, [&](const WebResponse& reply) {
    heard += reply.body;
  }));
  EXPECT_EQ(heard, "");
  step(2);
  EXPECT_EQ(heard, "0123456789");
}

TEST_F(WebTest, TellsItsFailuresApart) {
  EXPECT_EQ(fetch(WebRequest::Get(server.url("/missing"))).result, Result::HttpError);
  for (const WebRequest& request :
       {WebRequest::Get("http://127.0.0.1:1/"), WebRequest::Get("file:///etc/hostname"), WebRequest::Get(""),
        WebRequest::Get(server.url("/escape")),
        WebRequest::Get(server.url("/digits")).SetHeader("A", "b\r\nC: d")}) {
    EXPECT_EQ(fetch(request).result, Result::NetworkError) << request.url;
  }

  setWaitForWeb(false);
  const double start = Clock::RealTime();
  EXPECT_EQ(fetch(WebRequest::Get(server.url("/stall")).SetTimeout(10)).result, Result::TimedOut);
  EXPECT_NEAR(Clock::RealTime() - start, 10, 0.05);
}

// A redirect may come from a server that is not to be trusted with what the request carries.
TEST_F(WebTest, OnlyAGetFollowsARedirectAndOnlyToTheSameSchemeHostAndPort) {
  WebStub elsewhere("127.0.0.2"), otherPort;
  std::atomic<int> stolen = 0;
  for (WebStub* thief : {&elsewhere, &otherPort}) {
    thief->Get("/steal", [&](const Request&, Response& out) { ++stolen, out.body = "stolen"; });
    thief->Post("/steal", [&](const Request&, Response& out) { ++stolen, out.body = "stolen"; });
  }
  const auto redirect = [](std::string target, int status = 302) {
    return [target, status](const Request&, Response& out) { out.set_redirect(target, status); };
  };
  server.Get("/hop", redirect("/digits"));
  server.Get("/loop", redirect("/loop"));
  server.Get("/away", redirect(elsewhere.url("/steal")));
  server.Get("/port", redirect(otherPort.url("/steal")));
  server.Post("/away", redirect(elsewhere.url("/steal"), 307));
  server.Post("/hop", redirect("/form", 307));

  const WebResponse followed = fetch(WebRequest::Get(server.url("/hop")).SetHeader("X-Token", "t"));
  EXPECT_TRUE(followed.ok());
  EXPECT_EQ(followed.body, "0123456789");
  for (const WebRequest& request :
       {WebRequest::Get(server.url("/away")), WebRequest::Get(server.url("/port")),
        WebRequest::Get(server.url("/loop")), WebRequest::Post(server.url("/away"), {{"token", "t"}}),
        WebRequest::Post(server.url("/hop"), {{"a&b", "t"}})}) {
    const WebResponse refused = fetch(request);
    EXPECT_EQ(refused.result, Result::NetworkError) << request.method << " " << request.url;
    EXPECT_THAT(refused.error, testing::HasSubstr("is not followed"));
  }
  EXPECT_EQ(WebRequest::Get(server.url("/away")).Perform().result, Result::NetworkError);
  EXPECT_EQ(stolen, 0);
}

TEST_F(WebTest, BlockingFormStreamsARangeAndCanBeCutShort) {
  std::string heard;
  const engine::WebSink sink{[&](const WebResponse& head) {
                               heard += fmt::format("{} {} ", head.status, head.contentLength.value_or(-1));
                               return true;
                             },
                             [&](std::string_view piece) { return heard += piece, true; }};
  EXPECT_TRUE(WebRequest::Get(server.url("/digits")).SetRangeFrom(6).Perform({}, sink).ok());
  EXPECT_EQ(WebRequest::Get(server.url("/missing")).Perform({}, sink).status, 404);
  EXPECT_EQ(heard, "206 4 6789");

  const engine::WebSink fullDisk{.write = [](std::string_view) -> bool { throw std::length_error("full"); }};
  EXPECT_THROW(WebRequest::Get(server.url("/digits")).Perform({}, fullDisk), std::length_error);
  EXPECT_EQ(WebRequest::Get(server.url("/stall")).SetIdleTimeout(0.05).Perform().result, Result::TimedOut);

  Result result = Result::Success;
  std::jthread worker(
      [&](std::stop_token stop) { result = WebRequest::Get(server.url("/stall")).Perform(stop).result; });
  worker.request_stop();
  worker.join();
  EXPECT_EQ(result, Result::Cancelled);
}

// What a sink writes to the disk is bounded as what is kept in memory is, whether the answer says its length,
// says a false one or says none.
TEST_F(WebTest, ABodyThatASinkTakesIsBoundedToo) {
  constexpr size_t kLimit = 100'000, kServed = size_t{64} << 20;
  // The server's threads may still be sending when the test ends, so what they send outlives it.
  static const std::string zeros(16 << 10, '0');
  server.Get("/endless", [&](const Request&, Response& out) {
    out.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      return offset < kServed && sink.write(zeros.data(), zeros.size());
    });
  });
  server.Get("/declared", [&](const Request&, Response& out) {
    out.set_content_provider(kServed, "text/plain", [&](size_t, size_t, httplib::DataSink& sink) {
      return sink.write(zeros.data(), zeros.size());
    });
  });
  for (const bool isBlocking : {false, true}) {
    for (const char* path : {"/digits", "/endless", "/declared"}) {
      SCOPED_TRACE(fmt::format("{} {}", path, isBlocking ? "blocking" : "in the frames"));
      size_t taken = 0;
      const engine::WebSink sink{
          .write = [&](std::string_view piece) { return taken += piece.size(), true; }};
      const WebRequest request = WebRequest::Get(server.url(path)).SetBodyLimit(kLimit);
      WebResponse response;
      if (isBlocking) {
        response = request.Perform({}, sink);
      } else {
        const WebCall call = request.Send(sink);
        runUntil([&] { return call.done(); });
        response = call.response();
      }
      const bool isWithin = path == std::string_view("/digits");
      EXPECT_EQ(response.result, isWithin ? Result::Success : Result::NetworkError);
      EXPECT_EQ(response.tooLarge, !isWithin);
      EXPECT_LE(taken, kLimit);
    }
  }
}

// The network library, with the twenty-odd libraries that it brings, goes once nothing has been in flight for
// a while, and the next request loads it again; a blocking request on another thread holds it as the frames'
// do.
TEST_F(WebTest, LetsGoOfTheNetworkLibraryWhenIdleAndLoadsItAgainForTheNextRequest) {
  // A test program's libraries stay mapped whatever lets go of them (sanitizer_settings.cpp): the
  // handle tells.
  const auto loaded = [] { return engine::NetworkLibrary().loaded(); };
  // It lets go on a thread of its own, which the manual clock does not wait for.
  const auto goneWithin = [&](double seconds) {
    runFor(seconds);
    for (int tries = 0; loaded() && tries < 200; ++tries) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !loaded();
  };
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(fetch(WebRequest::Get(server.url("/digits"))).body, "0123456789");
    EXPECT_TRUE(loaded());
    runFor(4);
    EXPECT_TRUE(loaded()) << "let go of too soon";
    EXPECT_TRUE(goneWithin(1.5)) << round;
  }

  EXPECT_EQ(fetch(WebRequest::Get(server.url("/digits"))).body, "0123456789");
  setWaitForWeb(false);
  std::jthread worker([&](std::stop_token stop) {
    EXPECT_EQ(WebRequest::Get(server.url("/stall")).Perform(stop).result, Result::Cancelled);
  });
  while (engine::WebWork::Count() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The frames' set goes, and the worker's transfer, once it has begun, holds the library.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(goneWithin(6));
  worker.request_stop();
  worker.join();
  setWaitForWeb(true);
  // A transfer given up on after its address was found keeps nothing running in the library.
  EXPECT_EQ(fetch(WebRequest::Post(server.url("/form"), {{"a&b", "again"}})).body, "again");
  EXPECT_TRUE(goneWithin(6));
}

// A request made while the network library still loads waits for it, as the start page's first does; the
// time it waited is none of the network's, however long the frames ran meanwhile.
TEST(Transfer, ItsTimeOutsCountFromWhenItBegins) {
  engine::Transfer transfer(nullptr, WebRequest::Get("http://127.0.0.1:9/").SetTimeout(5), /*now=*/0);
  transfer.Begin(std::make_shared<engine::TransferSet>(), /*now=*/100);
  transfer.CheckTimeouts(104);
  EXPECT_FALSE(transfer.done());
  transfer.CheckTimeouts(105);
  ASSERT_TRUE(transfer.done());
  EXPECT_EQ(transfer.response().result, Result::TimedOut);
}

TEST(LoopbackUrl, NamesThisComputerByItsHostAlone) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/gate", true},
      {"127.0.0.1:8080", true},
      {"HTTP://LocalHost/", true},
      {"http://[::1]:80/a", true},
      {"http://user:pw@127.2.3.4/", true},
      {"https://localhost?next=x", true},
      {"http://127.0.0.1.example.com/", false},
      {"http://example.com/127.0.0.1", false},
      {"http://localhost@example.com/", false},
      {"http://[::1]x.example.com:80/", false},
      {"http://10.0.0.1:8080/", false},
      {"", false},
      {"http://127.1/", true},
      {"http://0x7f000001/", true},
      {"http://[::1", false},
      {"http://128.0.0.1/", false},
      {"localhost/?next=http://example.com", true},
  };
  for (const auto& [url, loopback] : cases) EXPECT_EQ(engine::IsLoopbackUrl(url), loopback) << url;
}

}  // namespace
