/*
 * Answers HTTP requests and socket frames through one shared path. On both, an envelope is
 * decoded, put to `traffic_` for a verdict, run by the game in `Reply`, and packed for its
 * carrier. HTTP requests without an envelope go to `Route` instead. The verdict is taken before
 * the game runs but mostly applied afterwards, so a held, cut or replaced answer still leaves the
 * game's changes in place. Pushes travel by socket only, even when the request came over HTTP.
 */
#include "server/front_desk.h"

#include "protocol/base64.h"
#include "protocol/frames.h"
#include "protocol/protobuf_byte_buffer.h"
#include "protocol/protobuf_serilizer.h"

namespace server {
namespace {

using Kind = Fault::Kind;

constexpr std::string_view kGatePath = "/gate/app/post";  // The client adds a random number.
constexpr std::string_view kStatusPath = "/status/server/status";
constexpr std::string_view kPaymentPath = "/pay/notify";
constexpr char kJson[] = "application/json";
constexpr char kRunning[] = R"({"status":1,"result":{"android":{"running":true,"notice":""}}})";

// Null when the bytes do not parse. Shared ownership lets the same message be put to `traffic_`
// and still be used afterwards.
std::shared_ptr<const pb::Msg_C2S> Decode(std::string_view bytes) {
  auto message = pb::ProtobufSerilizer::DeSerialize<pb::Msg_C2S>(bytes);
  return message ? std::make_shared<const pb::Msg_C2S>(std::move(*message)) : nullptr;
}

// Matches by prefix, so the number behind the path does no harm.
bool IsForGate(const http::Request& request) {
  return request.method == "POST" && request.path.starts_with(kGatePath);
}

// Null for a request to another path, a missing field, bad Base64 or bytes that are no envelope.
// `Answer` then treats them alike, and `Route` tells them apart.
std::shared_ptr<const pb::Msg_C2S> EnvelopeOf(const http::Request& request) {
  if (!IsForGate(request) || !request.form.contains("data")) return nullptr;
  const auto bytes = pb::DecodeBase64(request.form.at("data"));
  return bytes ? Decode(*bytes) : nullptr;
}

/// The gate answers with a JSON string.
http::Response GateResponse(const pb::Msg_S2C& reply) {
  return {http::kOk, '"' + pb::EncodeBase64(pb::BuildPackage(reply, false)) + '"', kJson};
}

// Puts the length before the body, as the reader of a socket stream needs to find where the frame
// ends.
std::string FrameOf(std::string_view body) {
  pb::ProtobufByteBuffer frame(0);
  frame.WriteUTF8String(body, pb::ProtobufByteBuffer::LengthType::INT);
  return frame.ToArray();
}

}  // namespace

http::Reply FrontDesk::ServeHttp(std::string_view request) {
  return http::Exchange(request, [this](const http::Request& request) -> http::Response {
    try {
      return Answer(request);
    } catch (const std::exception& error) {
      // The details go to the console and the client gets a general sentence. `Game::Handle` turns
      // its own exceptions into replies, but those of `ReportPaid` arrive here.
      game_.Print(std::string("error: ") + error.what());
      return {http::kInternalError, "the server could not do that"};
    }
  });
}

http::Response FrontDesk::Answer(const http::Request& request) {
  const auto message = EnvelopeOf(request);
  const Fault fault = traffic_.Admit({request.path, request.range, message});
  // Comes before any work, so a request that fails in transport changes nothing in the game or the
  // file store.
  if (fault.FailsTransport()) return {fault.code};
  // With an envelope, `Reply` can put the error code into a proper result. A plain request has no
  // such form and gets the bare HTTP error.
  if (fault.kind == Kind::Fail && !message) return {http::kInternalError};

  // HTTP must answer something, so where `Reply` has nothing to say, as for a heartbeat, a
  // successful common result stands in.
  http::Response response =
      message ? GateResponse(Reply(*message, fault, nullptr).value_or(pb::SuccessResult(message->protoid())))
              : Route(request);
  // The work is done by now: only the answer waits, not its effects.
  if (fault.kind == Kind::Hold) traffic_.HoldReply();
  if (fault.kind == Kind::Answer) return {http::kOk, fault.body};
  response.cut = fault.kind == Kind::Cut;
  return response;
}

// Reached only without a decoded envelope, so the gate's path here means that the field was
// missing or unreadable. The order matters: the status is given for whatever method, and every
// method but PUT and POST falls to the file store.
http::Response FrontDesk::Route(const http::Request& request) {
  if (IsForGate(request)) return {http::kBadRequest, "the field \"data\" must hold an envelope in Base64"};
  if (request.path == kStatusPath) return {http::kOk, files_.Notice("status.json").value_or(kRunning), kJson};
  if (request.method == "PUT") return files_.Put(request);
  if (request.method != "POST") return files_.Get(request);
  if (request.path == kPaymentPath) return ReportPayment(request);
  return {http::kNotFound, "no such endpoint"};
}

http::Response FrontDesk::ReportPayment(const http::Request& request) {
  const auto order = request.form.find("order");
  if (order == request.form.end()) return {http::kBadRequest, "the field \"order\" is missing"};
  const std::optional<Outcome> outcome = game_.ReportPaid(order->second);
  if (!outcome) return {http::kNotFound, "no such order"};
  // The payment request has no game reply of its own, so news for the player can leave only as
  // pushes.
  SendPushes(*outcome);
  return {http::kOk, "paid"};
}

void FrontDesk::ServeSocket(Connection& connection) {
  // A connection that the hub does not take is never read from.
  if (!sockets_.Add(connection)) return;
  pb::FrameReader frames;
  size_t held = 0;
  while (!frames.IsBroken()) {
    const std::string bytes = connection.Receive();
    if (bytes.empty()) break;
    // Lives until the end of this turn of the loop, and so spans the answering of every frame that
    // these bytes complete.
    const Traffic::Work work(traffic_);
    frames.Append(bytes);
    while (const auto body = frames.Next()) AnswerFrame(connection, *body);
    // A peer could otherwise hold a frame's worth on every socket it opens, by never finishing one.
    if (!sockets_.Hold(held, frames.Unread())) break;
  }
  // Gives back what an unfinished frame still counted for, before the connection leaves the hub.
  sockets_.Hold(held, 0);
  sockets_.Remove(connection);
}

void FrontDesk::AnswerFrame(Connection& connection, const std::string& body) {
  const auto message = Decode(body);
  if (!message) {
    // Without a decoded envelope there is no request id to quote, so the refusal carries the
    // heartbeat's.
    const pb::Msg_S2C refusal = pb::FailureResult(pb::SYSTEM_HEART_C2S, pb::ERROR_HTTP_PROTO_ERROR);
    return sockets_.Send(connection, pb::BuildPackage(refusal, true));
  }
  const Fault fault = traffic_.Admit({.message = message});
  if (fault.FailsTransport()) return connection.Close();

  const auto reply = Reply(*message, fault, &connection);
  // Empty when there is no reply; the steps below cope with that, since half of nothing is
  // nothing.
  std::string frame = reply ? pb::BuildPackage(*reply, true) : "";
  if (fault.kind == Kind::Hold) traffic_.HoldReply();
  if (fault.kind == Kind::Answer) frame = FrameOf(fault.body);
  // Leaves a frame whose length promises more than arrives: of 10 bytes, 5 are sent before the
  // close.
  if (fault.kind == Kind::Cut) frame.resize(frame.size() / 2);
  if (fault.kind == Kind::Cut) return sockets_.SendAndClose(connection, frame);
  sockets_.Send(connection, frame);
}

std::optional<pb::Msg_S2C> FrontDesk::Reply(const pb::Msg_C2S& request, const Fault& fault,
                                            Connection* socket) {
  // Returns before the game is called, so a request failed on purpose changes nothing.
  if (fault.kind == Kind::Fail)
    return pb::FailureResult(request.protoid(), static_cast<pb::ErrorCode>(fault.code));

  const Outcome outcome = game_.Handle(request);
  // After a login the client asks for everything afresh, and older news could only mislead it.
  if (request.protoid() == pb::REQUEST_LOGIN_C2S) sockets_.ForgetPushes(outcome.player);
  // Done before the pushes are sent, so that those of this very request can find the socket. A
  // request that was nobody's leaves the socket as it was.
  if (socket && outcome.player) sockets_.Identify(*socket, outcome.player);
  SendPushes(outcome);

  // The client closes its spinner at every frame it receives, so a heartbeat is not answered.
  if (request.protoid() == pb::SYSTEM_HEART_C2S) return std::nullopt;
  // An extra copy for the sockets; the caller still sends the reply in the usual way. Heartbeats
  // have returned above and are never repeated.
  if (fault.kind == Kind::Repeat) sockets_.SendToAll(pb::BuildPackage(outcome.reply, true));
  return outcome.reply;
}

void FrontDesk::SendPushes(const Outcome& outcome) {
  for (const pb::Msg_S2C& push : outcome.pushes) sockets_.Push(outcome.player, pb::BuildPackage(push, true));
}

}  // namespace server
