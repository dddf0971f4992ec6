// What client and server both need to know about an envelope beyond its members, and the schema's names that
// headers use. They are declared here, not defined: a header that names a message or an enumeration includes
// this, and a source that reads or builds one includes "protocol/envelope.pb.h", which holds the whole
// schema. So a change of the schema rebuilds only the sources that use it.
#pragma once

#include <optional>
#include <string>

namespace google::protobuf {
class Message;
}

namespace protocol {

class Msg_C2S;
class Msg_S2C;
class CommonResult_S2C;

class LevelStatus;
class ReportAdvertRecord_C2S;
class RequestAppInfo_S2C;
class RequestBindThirdAccount_S2C;
class RequestCountryPageUnlock_C2S;
class RequestGameLevelStatus_S2C;
class RequestLogin_C2S;
class RequestPlayOrder_S2C;
class RequestSignRecord_S2C;
class SimpleUserInfo;
class UserOtherInfo;
class UserRanking;

enum ProtoId : int;
enum ErrorCode : int;
enum AdvertOperateType : int;
enum BindAccountType : int;
enum GoodType : int;
enum LoginType : int;
enum Payment : int;
enum Platform : int;
enum PlatformType : int;
enum PlayType : int;
enum RankingType : int;
enum Sex : int;
enum VipLevel : int;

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
