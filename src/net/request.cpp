/*
 * Sends one encoded envelope to the HTTP gate and turns whatever comes back into reply handlers or
 * failure handlers. Send takes the guard, then posts or, when offline, queues a failure. Complete
 * checks that the login is still the same and that the body can be read, and Deliver lets the
 * standing handlers hear the reply before it picks the ending. The callback that waits for the
 * answer holds its own copy of the Request, so the one that the caller built may be gone by then;
 * the envelope is shared by the copies.
 */
#include "net/request.h"

#include "engine/main_thread.h"
#include "engine/web/web_request.h"
#include "framework/loading_pnl.h"
#include "net/message_processor.h"
#include "net/net_work_config_utils.h"
#include "protocol/base64.h"
#include "protocol/envelope.pb.h"
#include "protocol/protobuf_serilizer.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

using protocol::Msg_S2C, protocol::NameOf;

namespace {

std::optional<Msg_S2C> Decode(std::string body) {
  // A quote is not in the Base64 alphabet, so a body that comes wrapped in quotes, as a JSON
  // string does, loses no data here.
  std::erase(body, '"');
  const std::optional<std::string> bytes = protocol::DecodeBase64(body);
  return bytes ? protocol::ProtobufSerilizer::DeSerialize<Msg_S2C>(*bytes) : std::nullopt;
}

/// A request that has no reply of its own is answered by the common result that names it.
bool Answers(const Msg_S2C& reply, protocol::ProtoId request) {
  if (const auto ownReply = protocol::ReplyIdOf(request)) return reply.protoid() == *ownReply;
  return reply.protoid() == protocol::COMMON_RESULT_S2C && reply.commonresult().protoid() == request;
}

}  // namespace

Request::Request(protocol::Msg_C2S envelope)
    : envelope_(std::make_shared<protocol::Msg_C2S>(std::move(envelope))) {}

Request::Request(protocol::ProtoId id) : envelope_(std::make_shared<protocol::Msg_C2S>()) {
  envelope_->set_protoid(id);
}

Request::Request(const google::protobuf::Message& body) : Request(protocol::Enclose(body)) {}

Request& Request::OnReply(Callback<const Msg_S2C&> handler) {
  onReply_.push_back(std::move(handler));
  return *this;
}

Request& Request::BeforeReply(Callback<const Msg_S2C&> handler) {
  // Each call goes to the front, so BeforeReply(a) followed by BeforeReply(b) runs b, then a.
  onReply_.insert(onReply_.begin(), std::move(handler));
  return *this;
}

Request& Request::OnFailure(Callback<int> handler) {
  onFailure_.push_back(std::move(handler));
  return *this;
}

Request& Request::OneAtATime(InFlight& guard) {
  guard_ = guard;
  return *this;
}

Request& Request::WithSpinner(float delay) {
  spinnerDelay_ = delay;
  return *this;
}

Request& Request::Quietly() {
  isQuiet_ = true;
  return *this;
}

Request& Request::Expecting(int errorCode) {
  expectedRefusal_ = errorCode;
  return *this;
}

Request& Request::WhenHeardButUnread(Action handler) {
  onUnread_.push_back(std::move(handler));
  return *this;
}

bool Request::Send() {
  // The exchange tests and takes the guard in one step. If it was free, busy_ becomes true and the
  // request goes on; if it was busy, it stays so for the request that holds it.
  if (guard_ && std::exchange(guard_->busy_, true)) return false;
  if (MiscUtils::IsNetworkConnecting()) {
    Post();
  } else {
    LogUtils::Log("无法连接到网络：" + NameOf(envelope_->protoid()));
    FailLater();
  }
  return true;
}

void Request::Post() {
  LogUtils::Log("发送Http请求：" + NameOf(envelope_->protoid()));
  // Set at sending, not at building, because Complete compares this token with the current one to
  // recognise an answer to an earlier login. A request that leaves with an empty token skips that
  // comparison.
  envelope_->set_token(hooks().token());
  if (envelope_->token().empty()) LogUtils::Log("token为空");
  envelope_->set_version(MiscUtils::GetVersionName());
  holdingsChangesWhenSent_ = hooks().holdingsChanges();

  const std::string bytes = NetWorkConfigUtils::BuildPackage(*envelope_, false);
  // Tested before the spinner is held, since FailLater releases the guard but no spinner. Send
  // still returns true, and the failure handlers hear kNoAnswer.
  if (bytes.empty()) {
    engine::LogError(NameOf(envelope_->protoid()) + " cannot be encoded");
    return FailLater();
  }
  if (spinnerDelay_) spinnerHold_ = LoadingPnl::Hold(*spinnerDelay_, kSpinnerSeconds);
  // The lambda copies the request by value, so spinnerHold_ and holdingsChangesWhenSent_ must be
  // set above; a later change would not reach Complete.
  engine::WebRequest::Post(NetWorkConfigUtils::HttpCommonUrl(), {{"data", protocol::EncodeBase64(bytes)}})
      .SetTimeout(kTimeoutSeconds)
      .Send(Unowned([sent = *this](const engine::WebResponse& response) { sent.Complete(response); }));
}

void Request::Complete(const engine::WebResponse& response) const {
  // Only its own: another request may hold the spinner meanwhile.
  LoadingPnl::Release(spinnerHold_);
  // Comes ahead of every ending below, so that a handler can send again under the same guard.
  Release();
  const std::string name = NameOf(envelope_->protoid());

  // An answer to an earlier login must not touch this one: neither its gold nor, if it expired, its token.
  if (!envelope_->token().empty() && envelope_->token() != hooks().token()) return Fail(kNoAnswer);

  if (!response.ok()) {
    LogUtils::Log(response.error + "，请求失败：异常协议ID：" + name);
    // A good answer's head came, and then its body broke off.
    if (response.status / 100 == 2) FailUnread();
    // Unless the request is quiet, the failure takes the shape of a server reply and goes through
    // Deliver, where MessageProcessor can hear it. A quiet one calls its own failure handlers
    // alone.
    return isQuiet_ ? Fail(protocol::kTransportFailure)
                    : Deliver(protocol::TransportFailureResult(*envelope_));
  }
  const std::optional<Msg_S2C> reply = Decode(response.body);
  const std::optional<std::string> wrong = reply ? protocol::OutOfRange(*reply) : std::nullopt;
  if (!reply || !protocol::IsComplete(*reply) || wrong) {
    // The cases are tested in the same order as in the condition, so the last one is reached only
    // when `wrong` holds a text.
    engine::LogError(fmt::format("The reply to {} {}", name,
                                 !reply                          ? "cannot be decoded"
                                 : !protocol::IsComplete(*reply) ? "lacks what its body requires"
                                                                 : "is malformed: " + *wrong));
    FailUnread();
    return Fail(kNoAnswer);
  }
  LogUtils::Log("收到HTTP返回：" + NameOf(reply->protoid()));
  Deliver(*reply);
}

void Request::Deliver(const Msg_S2C& reply) const {
  // A common result with its success flag set is no refusal: it is how a request without a reply
  // of its own succeeds.
  const bool isRefused = reply.protoid() == protocol::COMMON_RESULT_S2C && !reply.commonresult().success();
  // An empty expectedRefusal_ equals no code, so this branch needs a call to Expecting. After
  // Expecting(7), a refusal with code 7 ends here and MessageProcessor never gets it.
  if (isRefused && protocol::ErrorCodeOf(reply.commonresult()) == expectedRefusal_) {
    return Fail(*expectedRefusal_);
  }
  // A request without a reply id of its own is never claimed, so its common result goes through
  // MessageProcessor even when OnReply handlers wait for it.
  const bool isClaimed = reply.protoid() == protocol::ReplyIdOf(envelope_->protoid()) && !onReply_.empty();
  if (!isClaimed || MessageProcessor::HasStandingHandler(reply.protoid())) {
    // A profile is as old as its request, and may be older than a change that came in meanwhile.
    hooks().hearing(holdingsChangesWhenSent_);
    MessageProcessor::AnalysisMessage(reply);
    // Taken back before the request's own handlers run, so the noted count covers only the call
    // above.
    hooks().hearing(std::nullopt);
  }

  // Refusals are sorted out first, because a refusal that names a request without its own reply
  // would pass Answers as well.
  if (isRefused) {
    Fail(protocol::ErrorCodeOf(reply.commonresult()));
  } else if (!Answers(reply, envelope_->protoid())) {
    Fail(kNoAnswer);
  } else {
    for (const auto& handler : onReply_) engine::Guarded("a reply's handler", [&] { handler(reply); });
  }
}

// Puts the failure off to the main thread's queue, so that no handler runs inside Send while its
// caller is still at work.
void Request::FailLater() const {
  engine::MainThread::Post(Unowned([unsent = *this] {
    unsent.Release();
    unsent.Fail(kNoAnswer);
  }));
}

// This does not end the request: its callers go on to Fail or Deliver, which do.
void Request::FailUnread() const {
  for (const Action& handler : onUnread_) engine::Guarded("a failure's handler", [&] { handler(); });
}

void Request::Fail(int errorCode) const {
  for (const auto& handler : onFailure_) engine::Guarded("a failure's handler", [&] { handler(errorCode); });
}

void Request::Release() const {
  if (guard_) guard_->busy_ = false;
}
