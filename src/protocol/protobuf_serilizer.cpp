#include "protocol/protobuf_serilizer.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

namespace protocol {
namespace {

using google::protobuf::FieldDescriptor;
using AnyMessage = google::protobuf::Message;

std::atomic<void (*)(std::string_view)> failureLog = nullptr;

void LogFailure(const std::string& prefix, const std::exception& error) {
  if (const auto log = failureLog.load()) log(prefix + error.what());
}

/// Calls `visit` for the message and for every message inside it.
void Walk(AnyMessage& message, void (*visit)(AnyMessage&)) {
  visit(message);
  const auto& reflection = *message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  reflection.ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (!field->message_type()) continue;
    if (!field->is_repeated()) {
      Walk(*reflection.MutableMessage(&message, field), visit);
      continue;
    }
    for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
      Walk(*reflection.MutableRepeatedMessage(&message, field, i), visit);
    }
  }
}

/// The library files an unlisted enumeration number, or a value of the wrong wire type, among the unknown
/// members. There its tag gives it away.
void RejectStrayValues(AnyMessage& message) {
  const auto& unknown = message.GetReflection()->GetUnknownFields(message);
  for (int i = 0; i < unknown.field_count(); ++i) {
    if (const auto* field = message.GetDescriptor()->FindFieldByNumber(unknown.field(i).number())) {
      throw std::runtime_error(field->full_name() + " holds a value that its type does not have");
    }
  }
}

void RequireId(const AnyMessage& message) {
  const auto* id = message.GetDescriptor()->FindFieldByName("protoId");
  if (id && id->is_required() && !message.GetReflection()->HasField(message, id)) {
    throw std::runtime_error("the envelope has no id");
  }
}

bool HoldsDefault(const AnyMessage& message, const FieldDescriptor* field) {
  const auto& reflection = *message.GetReflection();
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return reflection.GetInt32(message, field) == field->default_value_int32();
    case FieldDescriptor::CPPTYPE_INT64:
      return reflection.GetInt64(message, field) == field->default_value_int64();
    case FieldDescriptor::CPPTYPE_BOOL:
      return reflection.GetBool(message, field) == field->default_value_bool();
    case FieldDescriptor::CPPTYPE_ENUM:
      return reflection.GetEnum(message, field) == field->default_value_enum();
    case FieldDescriptor::CPPTYPE_STRING:
      return reflection.GetString(message, field) == field->default_value_string();
    default:
      return false;
  }
}

/// Texts and messages have no zero, and stay absent.
void SetToZero(AnyMessage& message, const FieldDescriptor* field) {
  const auto& reflection = *message.GetReflection();
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return reflection.SetInt32(&message, field, 0);
    case FieldDescriptor::CPPTYPE_INT64:
      return reflection.SetInt64(&message, field, 0);
    case FieldDescriptor::CPPTYPE_FLOAT:
      return reflection.SetFloat(&message, field, 0);
    case FieldDescriptor::CPPTYPE_BOOL:
      return reflection.SetBool(&message, field, false);
    case FieldDescriptor::CPPTYPE_ENUM:
      if (!field->enum_type()->FindValueByNumber(0))
        throw std::runtime_error(field->full_name() + " is not set");
      return reflection.SetEnumValue(&message, field, 0);
    default:
      return;
  }
}

void Normalise(AnyMessage& message) {
  RejectStrayValues(message);
  const auto& reflection = *message.GetReflection();
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
    const FieldDescriptor* field = message.GetDescriptor()->field(i);
    if (field->is_repeated()) continue;
    const bool present = reflection.HasField(message, field);
    if (field->is_required() && !present) SetToZero(message, field);
    if (field->is_optional() && present && HoldsDefault(message, field))
      reflection.ClearField(&message, field);
  }
}

}  // namespace

std::optional<std::string> ProtobufSerilizer::Serialize(const AnyMessage& message) {
  try {
    const std::unique_ptr<AnyMessage> copy(message.New());
    copy->CopyFrom(message);
    Walk(*copy, Normalise);
    std::string bytes;
    if (!copy->SerializePartialToString(&bytes)) throw std::runtime_error("the message is too large");
    return bytes;
  } catch (const std::exception& error) {
    LogFailure("序列化失败: ", error);
    return std::nullopt;
  }
}

bool ProtobufSerilizer::Parse(std::string_view bytes, AnyMessage& message) {
  try {
    if (!message.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
      throw std::runtime_error("the bytes are no " + message.GetTypeName());
    }
    Walk(message, RejectStrayValues);
    RequireId(message);
    return true;
  } catch (const std::exception& error) {
    LogFailure("反序列化失败: ", error);
    return false;
  }
}

void ProtobufSerilizer::SetFailureLog(void (*log)(std::string_view)) { failureLog = log; }

}  // namespace protocol
