// A running server with small tables, and clients that reach it over loopback.
#pragma once

#include <array>
#include <optional>

#include <gmock/gmock.h>

#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"
#include "protocol/frames.h"
#include "server/local_server.h"
#include "support/temporary_folder.h"

namespace server {

namespace pb = protocol;

struct HttpResult {
  bool complete = false;
  long status = 0;
  std::string headers;
  std::string body;
};

HttpResult Http(const char* method, const std::string& url, const std::string& body = "",
                const std::string& range = "");

/// An envelope whose body is given in the text format: "requestSign { dateTime: '2026-03-01' }".
pb::Msg_C2S Envelope(pb::ProtoId id, const std::string& body = "", const std::string& token = "");

/// A connection to either port. A wait for the server gives up after ten seconds.
class SocketClient {
 public:
  explicit SocketClient(int port);
  ~SocketClient();

  void Send(std::string_view bytes);
  void Send(const pb::Msg_C2S& request) { Send(pb::BuildPackage(request, true)); }
  /// Nothing once the server has closed the connection, or if it sends nothing.
  std::optional<pb::Msg_S2C> Receive();
  /// What the server sends until it closes the connection. Nothing if it keeps it open.
  std::optional<std::string> ReceiveToEnd();

 private:
  int socket_;
  pb::FrameReader frames_;
  std::array<char, 64 * 1024> chunk_;
};

/// The tables are in server_test.cpp. A guest is signed in, with 100 gold, 3 bulbs and 3 rockets.
class ServerTest : public testing::Test {
 protected:
  ServerTest();

  void Restart();
  void WriteFile(const std::string& name, const std::string& text);
  void WriteTable(const std::string& bundles, const std::string& name, const std::string& json);

  HttpResult Post(const pb::Msg_C2S& request);
  pb::Msg_S2C Ask(pb::ProtoId id, const std::string& body = "");
  /// The error code, or `kAccepted`.
  int Try(pb::ProtoId id, const std::string& body = "");
  /// Takes the reply's token for the requests that follow.
  pb::RequestLogin_S2C Login(const std::string& members);
  std::string PhoneCode(const std::string& phone);
  /// Starts a level and wins it. Gives the gold granted.
  int Win(int level, int stars = 3);
  int64_t Gold() { return server->GetHoldings().gold; }

  static constexpr int kAccepted = -1;
  TemporaryFolder folder;
  std::optional<LocalServer> server;
  std::string token;
};

/// Compares a message with its short text form.
MATCHER_P(Reads, text, "reads " + std::string(text)) {
  *result_listener << "it reads " << arg.ShortDebugString();
  return arg.ShortDebugString() == text;
}

}  // namespace server
