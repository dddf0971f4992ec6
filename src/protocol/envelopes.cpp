#include "protocol/envelopes.h"

#include <cctype>
#include <map>
#include <stdexcept>

#include "protocol/envelope.pb.h"

namespace protocol {
namespace {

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
