// Takes each request off its connection, hands it to the game or the file store, and sends the answer back.
#pragma once

#include <optional>

#include "server/file_store.h"
#include "server/game/game.h"
#include "server/transport/socket_hub.h"
#include "server/transport/traffic.h"

namespace server {

class FrontDesk {
 public:
  FrontDesk(Game& game, const FileStore& files, Traffic& traffic, SocketHub& sockets)
      : game_(game), files_(files), traffic_(traffic), sockets_(sockets) {}

  http::Reply ServeHttp(std::string_view request);
  void ServeSocket(Connection& connection);

 private:
  http::Response Answer(const http::Request& request);
  http::Response Route(const http::Request& request);
  http::Response ReportPayment(const http::Request& request);
  void AnswerFrame(Connection& connection, const std::string& body);

  /// The reply to an envelope, if it has one. `socket` is null for the gate.
  std::optional<protocol::Msg_S2C> Reply(const protocol::Msg_C2S& request, const Fault& fault,
                                         Connection* socket);
  void SendPushes(const Outcome& outcome);

  Game& game_;
  const FileStore& files_;
  Traffic& traffic_;
  SocketHub& sockets_;
};

}  // namespace server
