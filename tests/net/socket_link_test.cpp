/*
 * Runs a SocketLink against a real listener on the loopback address and checks framing, queueing,
 * reconnection and bounds. The peer greets each new connection with prepared bytes and records the
 * page name of each message it receives, so frames can be followed in both directions. Its handler
 * runs beside the test, so shared results are guarded by a mutex or atomic, and the tests wait for
 * conditions with a deadline.
 */
#include "net/socket_link.h"

#include <atomic>

#include <gmock/gmock.h>

#include "protocol/protobuf_serilizer.h"
#include "server/transport/listener.h"
#include "support/resident.h"
#include "support/test_engine.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

bool Eventually(const std::function<bool()>& done) {
  // Tries the condition until it first holds and then never again. NextTime relies on this,
  // because its condition takes an envelope out of the inbox.
  for (const auto deadline = std::chrono::steady_clock::now() + 20s; !done(); std::this_thread::yield()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

protocol::Msg_C2S Share(const std::string& page) {
  protocol::ReportShare_C2S body;
  body.set_pagename(page);
  return protocol::Enclose(body);
}

std::string TimeFrame(int64_t time) {
  protocol::Msg_S2C push;
  push.set_protoid(protocol::REQUEST_SERVER_TIME_S2C);
  push.mutable_requestservertime()->set_time(time);
  return protocol::BuildPackage(push, true);
}

/// A peer that greets each connection with the next of `greetings`, byte by byte, and notes what it is sent.
struct Link : testing::Test, TestEngine {
  void Listen(std::vector<std::string> greetings = {}, int port = 0) {
    peer.emplace(port).Start([this, greetings](server::Connection& connection) {
      const size_t index = connections++;
      // Single bytes split even the length prefix, so the client has to assemble frames from
      // pieces. Connections beyond the list get no greeting.
      for (const char byte : index < greetings.size() ? greetings[index] : "") connection.Send({&byte, 1});
      protocol::FrameReader reader;
      // An empty read means the connection is over and ends the handler.
      for (std::string bytes; !(bytes = connection.Receive()).empty();) {
        reader.Append(bytes);
        while (const auto body = reader.Next()) {
          const std::scoped_lock lock(mutex);
          pages.push_back(
              protocol::ProtobufSerilizer::DeSerialize<protocol::Msg_C2S>(*body)->reportshare().pagename());
          arrived.notify_all();
        }
      }
    });
  }
  bool Open() { return link.Open(server::kLoopback, peer->Port()); }
  std::vector<std::string> Pages(size_t count) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, 20s, [&] { return pages.size() >= count; });
    return pages;
  }
  int64_t NextTime() {
    std::optional<protocol::Msg_S2C> push;
    return Eventually([&] { return (push = link.TakeReceived()).has_value(); })
               ? push->requestservertime().time()
               : -1;
  }

  // Members are destroyed in reverse order, so the link and the peer go before the mutex and the
  // pages that the peer's handler uses.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> pages;
  std::atomic<size_t> connections = 0;
  std::optional<server::Listener> peer;
  SocketLink link;
};

TEST_F(Link, EmptyAndGarbledFramesAreSkipped) {
  // Between the good frames stand a length of 0 and a length of 2 followed by two bytes that are
  // no message. The size 6 is given because the literal would otherwise end at its first zero
  // byte.
  Listen({TimeFrame(1) + std::string(4, '\0') + std::string("\0\0\0\2\xFF\xFF", 6) + TimeFrame(2)});
  ASSERT_TRUE(Open());
  EXPECT_EQ(NextTime(), 1);
  EXPECT_EQ(NextTime(), 2);
  // Bad content inside a well-formed frame is no reason to reconnect.
  EXPECT_EQ(connections, 1u);
}

TEST_F(Link, NothingAfterAnImpossibleLengthIsTrustedAndItConnectsAgain) {
  // The first length has all bits set and would be -1 if read as signed; the second is
  // 2,147,483,647. Valid frames follow both, and getting 3 first shows that they were dropped with
  // their connections.
  Listen({"\xFF\xFF\xFF\xFF" + TimeFrame(1), "\x7F\xFF\xFF\xFF" + TimeFrame(2), TimeFrame(3)});
  ASSERT_TRUE(Open());
  EXPECT_EQ(NextTime(), 3);
}

TEST_F(Link, AFrameTooLargeForOneWriteArrivesWholeAndOneThatCannotBeEncodedBlocksNothing) {
  Listen();
  ASSERT_TRUE(Open());
  // The 100 bytes leave room for the envelope around the page name within the largest frame.
  const std::string large(protocol::kMaxFrameLength - 100, 'x');
  // An empty envelope can't be encoded. It accounts for the one error below and must not hold up
  // the messages behind it.
  link.Enqueue({});
  for (const std::string& page : {large, large, std::string("last")}) link.Enqueue(Share(page));
  // Compared as a plain bool, so that a failure doesn't print the huge strings.
  EXPECT_TRUE((Pages(3) == std::vector<std::string>{large, large, "last"}));
  EXPECT_EQ(takeErrors().size(), 1u);
}

TEST_F(Link, WhatWasQueuedWhileTheServerWasAwayGoesOutInOrderOnceItIsWoken) {
  Listen();
  ASSERT_TRUE(Open());
  const int port = peer->Port();
  peer.reset();
  ASSERT_TRUE(Eventually([this] { return !link.IsConnected(); }));
  link.Enqueue(Share("a"));
  link.Enqueue(Share("b"));
  // Waits until the link has stopped trying, so that it is Wake that sets it going again.
  ASSERT_TRUE(Eventually([this] { return link.IsIdle(); }));

  // The same port as before, since the link goes back to the address it was opened with.
  Listen({}, port);
  link.Enqueue(Share("c"));
  link.Wake();
  EXPECT_THAT(Pages(3), ElementsAre("a", "b", "c"));
}

// The main thread takes one envelope a frame; a server that sends far more is left, and asked again.
TEST_F(Link, AFloodOfPushesFillsABoundedInboxAndItConnectsAgain) {
  protocol::Msg_S2C push;
  push.set_protoid(protocol::COMMON_RESULT_S2C);
  push.mutable_commonresult()->set_params(std::string(16 << 10, 'x'));
  const std::string frame = protocol::BuildPackage(push, true);
  peer.emplace(0).Start([this, frame](server::Connection& connection) {
    ++connections;
    // Up to 20,000 pushes of 16 KiB are over 300 MiB for each connection; the loop ends early once
    // the client hangs up.
    for (int sent = 0; sent < 20'000 && connection.Send(frame); ++sent) {
    }
  });
  const ResidentWatch watch;
  ASSERT_TRUE(Open());
  // A third connection means that the client has left a flooding peer twice.
  ASSERT_TRUE(Eventually([this] { return connections >= 3; }));
  EXPECT_LE(watch.rise(), 128);
  RecordProperty("MiB", fmt::format("{:.0f} peak, {:.0f} rise", watch.peak(), watch.rise()));

  // Closed first, so that what is counted is what the inbox held, not what came on while it was emptied.
  link.Close();
  peer.reset();
  int waiting = 0;
  while (link.TakeReceived()) ++waiting;
  EXPECT_GT(waiting, 0);
  EXPECT_LE(waiting, 512);
}

TEST_F(Link, OnlyANumericAddressAndARealPortAreTried) {
  Listen();
  EXPECT_FALSE(link.Open("localhost", peer->Port()));
  // Adding 65536 leaves the low 16 bits unchanged, so a port cut to 16 bits would reach the real
  // peer and wrongly succeed.
  EXPECT_FALSE(link.Open(server::kLoopback, peer->Port() + 65536));
}

}  // namespace
