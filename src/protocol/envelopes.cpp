#include "protocol/envelopes.h"

#include <stdexcept>

#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"

namespace protocol {
namespace {

/// Of a player's name and shown id, with room to spare.
constexpr size_t kMostNickNameBytes = 256;

Msg_S2C Result(ProtoId request, bool success) {
  Msg_S2C reply;
  reply.set_protoid(COMMON_RESULT_S2C);
  reply.mutable_commonresult()->set_protoid(request);
  reply.mutable_commonresult()->set_success(success);
  return reply;
}

}  // namespace

// Which body belongs to which id, what each requires, and which of its members are amounts, are written out
// from the schema by the build (tools/wire_rules): see wire_rules.h in its folder.

bool HasBody(const Msg_C2S& request) { return wire::HasBody(request, false); }
bool HasBody(const Msg_S2C& reply) { return wire::HasBody(reply, false); }
bool IsComplete(const Msg_S2C& reply) { return wire::HasBody(reply, true); }
std::optional<std::string> OutOfRange(const Msg_S2C& reply) { return wire::OutOfRange(reply); }

// Whose profile it is, and what the menu shows of it, are always there.
std::optional<std::string> wire::ProfileOutOfRange(const SimpleUserInfo& profile) {
  if (profile.userid().empty()) return "userId is missing";
  if (!profile.has_nickname()) return "nickName is missing";
  // A name has 24 characters at most, of up to four bytes each; what is shown of it is laid out whole.
  if (profile.nickname().size() > kMostNickNameBytes)
    return "nickName is longer than " + std::to_string(kMostNickNameBytes) + " bytes";
  if (profile.showid().size() > kMostNickNameBytes)
    return "showId is longer than " + std::to_string(kMostNickNameBytes) + " bytes";
  return std::nullopt;
}

Msg_C2S Enclose(const google::protobuf::Message& body) {
  if (std::optional<Msg_C2S> request = wire::Enclose(body)) return std::move(*request);
  throw std::invalid_argument(wire::FullNameOf(body).value_or("a message of no schema") +
                              " is not the body of a request");
}

std::optional<ProtoId> ReplyIdOf(ProtoId request) { return wire::ReplyIdOf(request); }

Msg_S2C SuccessResult(ProtoId request) { return Result(request, true); }

Msg_S2C FailureResult(ProtoId request, ErrorCode code) {
  Msg_S2C reply = Result(request, false);
  reply.mutable_commonresult()->set_errorcode(code);
  return reply;
}

Msg_S2C TransportFailureResult(const Msg_C2S& request) {
  Msg_S2C reply = Result(request.protoid(), false);
  CommonResult_S2C& result = *reply.mutable_commonresult();
  *result.mutable_c2s() = request;
  // The unknown members are where the library keeps a number that the enumeration does not list.
  result.mutable_unknown_fields()->AddVarint(CommonResult_S2C::kErrorCodeFieldNumber, kTransportFailure);
  return reply;
}

int ErrorCodeOf(const CommonResult_S2C& result) {
  const auto& unknown = result.unknown_fields();
  for (int i = 0; i < unknown.field_count(); ++i) {
    if (unknown.field(i).number() == CommonResult_S2C::kErrorCodeFieldNumber) return kTransportFailure;
  }
  return result.errorcode();
}

}  // namespace protocol
