#include "protocol/envelopes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "protocol/envelope.pb.h"

namespace protocol {
namespace {

/// Of a player's name and shown id, with room to spare.
constexpr size_t kMostNickNameBytes = 256;

using google::protobuf::FieldDescriptor;
using AnyMessage = google::protobuf::Message;

/// REQUEST_SKU_LIST_C2S and RequestSKUList_C2S differ only in case and underscores, as do all ids and bodies.
std::string Folded(std::string name) {
  std::erase(name, '_');
  for (char& letter : name) letter = static_cast<char>(std::tolower(letter));
  return name;
}

template <class Envelope>
const FieldDescriptor* BodyField(ProtoId id) {
  static const auto fields = [] {
    std::map<std::string, const FieldDescriptor*> byType;
    for (int i = 0; i < Envelope::descriptor()->field_count(); ++i) {
      const FieldDescriptor* field = Envelope::descriptor()->field(i);
      if (field->message_type()) byType[Folded(field->message_type()->name())] = field;
    }
    return byType;
  }();
  const auto found = fields.find(Folded(NameOf(id)));
  return found == fields.end() ? nullptr : found->second;
}

/// An absent number reads as 0, which is a fair value. Nothing stands in for the other types.
bool IsNeeded(const FieldDescriptor& field) {
  if (!field.is_required()) return false;
  if (field.enum_type()) return field.default_value_enum()->number() != 0;
  return field.message_type() || field.cpp_type() == FieldDescriptor::CPPTYPE_STRING;
}

template <class Envelope>
bool HasBodyOf(const Envelope& envelope, bool isAbsentEmpty = false) {
  const FieldDescriptor* field = envelope.has_protoid() ? BodyField<Envelope>(envelope.protoid()) : nullptr;
  if (!field) return false;
  const auto& type = *field->message_type();
  if (type.field_count() == 0) return true;
  if (!isAbsentEmpty && !Envelope::GetReflection()->HasField(envelope, field)) return false;

  // An absent body gives the default one, which has none of its members.
  const AnyMessage& body = Envelope::GetReflection()->GetMessage(envelope, field);
  for (int i = 0; i < type.field_count(); ++i) {
    if (IsNeeded(*type.field(i)) && !body.GetReflection()->HasField(body, type.field(i))) return false;
  }
  return true;
}

/// Gold, prices, stars, counts and numbers of things are never below 0; a rank's index and the times may be.
bool IsAmount(const FieldDescriptor& field) {
  using Type = FieldDescriptor::CppType;
  static const std::initializer_list<Type> kNumbers{
      FieldDescriptor::CPPTYPE_INT32, FieldDescriptor::CPPTYPE_INT64, FieldDescriptor::CPPTYPE_FLOAT,
      FieldDescriptor::CPPTYPE_DOUBLE};
  static const std::initializer_list<std::string_view> kWords{"gold",  "goid",   "price", "number",
                                                              "count", "rocket", "star",  "num"};
  // Amounts under a name that does not say so.
  static const std::initializer_list<std::string_view> kNamedOtherwise{
      "protocol.RequestVipInfo_S2C.parameter"};
  if (std::ranges::find(kNamedOtherwise, field.full_name()) != kNamedOtherwise.end()) return true;
  const std::string name = Folded(field.name());
  // An id is none, whatever it holds: "countryId" holds "count".
  if (name.ends_with("id") && name != "goid") return false;
  return std::ranges::find(kNumbers, field.cpp_type()) != kNumbers.end() &&
         std::ranges::any_of(kWords,
                             [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

double NumberOf(const AnyMessage& message, const FieldDescriptor& field, int index) {
  const auto& reflection = *message.GetReflection();
  const bool isRepeated = field.is_repeated();
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT64:
      return static_cast<double>(isRepeated ? reflection.GetRepeatedInt64(message, &field, index)
                                            : reflection.GetInt64(message, &field));
    case FieldDescriptor::CPPTYPE_FLOAT:
      return isRepeated ? reflection.GetRepeatedFloat(message, &field, index)
                        : reflection.GetFloat(message, &field);
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return isRepeated ? reflection.GetRepeatedDouble(message, &field, index)
                        : reflection.GetDouble(message, &field);
    default:
      return isRepeated ? reflection.GetRepeatedInt32(message, &field, index)
                        : reflection.GetInt32(message, &field);
  }
}

/// The first member of `message`, or of one it holds, whose value no server may send.
std::optional<std::string> FindOutOfRange(const AnyMessage& message) {
  const auto& reflection = *message.GetReflection();
  // Whose profile it is, and what the menu shows of it, are always there.
  if (message.GetDescriptor() == SimpleUserInfo::descriptor()) {
    const auto& profile = static_cast<const SimpleUserInfo&>(message);
    if (profile.userid().empty()) return "userId is missing";
    if (!profile.has_nickname()) return "nickName is missing";
    // A name has 24 characters at most, of up to four bytes each; what is shown of it is laid out whole.
    if (profile.nickname().size() > kMostNickNameBytes)
      return "nickName is longer than " + std::to_string(kMostNickNameBytes) + " bytes";
    if (profile.showid().size() > kMostNickNameBytes)
      return "showId is longer than " + std::to_string(kMostNickNameBytes) + " bytes";
  }
  std::vector<const FieldDescriptor*> fields;
  reflection.ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
    for (int i = 0; i < count; ++i) {
      if (field->message_type()) {
        const AnyMessage& inner = field->is_repeated() ? reflection.GetRepeatedMessage(message, field, i)
                                                       : reflection.GetMessage(message, field);
        if (auto found = FindOutOfRange(inner)) return field->name() + "." + *found;
      } else if (const double number = IsAmount(*field) ? NumberOf(message, *field, i) : 0; number < 0) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.15g", number);
        return field->name() + " is " + text.data();
      }
    }
  }
  return std::nullopt;
}

Msg_S2C Result(ProtoId request, bool success) {
  Msg_S2C reply;
  reply.set_protoid(COMMON_RESULT_S2C);
  reply.mutable_commonresult()->set_protoid(request);
  reply.mutable_commonresult()->set_success(success);
  return reply;
}

}  // namespace

std::string NameOf(ProtoId id) { return ProtoId_IsValid(id) ? ProtoId_Name(id) : std::to_string(id); }

bool HasBody(const Msg_C2S& request) { return HasBodyOf(request); }
bool HasBody(const Msg_S2C& reply) { return HasBodyOf(reply); }
bool IsComplete(const Msg_S2C& reply) { return HasBodyOf(reply, true); }
std::optional<std::string> OutOfRange(const Msg_S2C& reply) { return FindOutOfRange(reply); }

Msg_C2S Enclose(const google::protobuf::Message& body) {
  for (int i = 0; i < ProtoId_descriptor()->value_count(); ++i) {
    const auto id = static_cast<ProtoId>(ProtoId_descriptor()->value(i)->number());
    const FieldDescriptor* field = BodyField<Msg_C2S>(id);
    if (!field || field->message_type() != body.GetDescriptor()) continue;

    Msg_C2S request;
    request.set_protoid(id);
    if (field->message_type()->field_count() > 0) {
      Msg_C2S::GetReflection()->MutableMessage(&request, field)->CopyFrom(body);
    }
    return request;
  }
  throw std::invalid_argument(body.GetTypeName() + " is not the body of a request");
}

std::optional<ProtoId> ReplyIdOf(ProtoId request) {
  const std::string name = NameOf(request);
  ProtoId reply{};
  if (!ProtoId_Parse(name.substr(0, name.rfind('_')) + "_S2C", &reply)) return std::nullopt;
  return reply;
}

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
