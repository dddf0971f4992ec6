// The whole schema, and what client and server both need to know about an envelope beyond its members.
#pragma once

#include <optional>
#include <string>

#include "protocol/envelope.pb.h"

namespace protocol {

/// The error code of a result that the client makes itself when a request never reached the server.
inline constexpr int kTransportFailure = 0;

/// The enumerator's name, or the decimal number if it has none.
std::string NameOf(ProtoId id);

/// Whether the body that belongs to the id is there, with every text, message and enumeration that it
/// requires. An absent body reads as a default one, so ask before acting on it. Bodies without members
/// always count as there.
bool HasBody(const Msg_C2S& request);
bool HasBody(const Msg_S2C& reply);
/// Whether a reply can be acted on: its body, where an absent one reads as empty, holds every member that it
/// requires. A server may leave out a body whose members are all lists or optional.
bool IsComplete(const Msg_S2C& reply);
/// What in a reply no server may send: an amount of gold, or a count, below 0, or a profile without the
/// player's id or name. Nothing when all is in range.
std::optional<std::string> OutOfRange(const Msg_S2C& reply);

/// The envelope for a request's body, with the id that belongs to it. Throws for any other message.
Msg_C2S Enclose(const google::protobuf::Message& body);

/// Nothing for a request that has no reply of its own.
std::optional<ProtoId> ReplyIdOf(ProtoId request);

Msg_S2C SuccessResult(ProtoId request);
Msg_S2C FailureResult(ProtoId request, ErrorCode code);

/// A failed common result that carries the request and `kTransportFailure`. It cannot be encoded.
Msg_S2C TransportFailureResult(const Msg_C2S& request);

/// An `ErrorCode` number, or `kTransportFailure`, which `errorcode()` cannot give.
int ErrorCodeOf(const CommonResult_S2C& result);

}  // namespace protocol
