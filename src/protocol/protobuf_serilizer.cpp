#include "protocol/protobuf_serilizer.h"

#include <atomic>
#include <memory>
#include <stdexcept>

#include "protocol/wire_rules.h"

namespace protocol {
namespace {

using AnyMessage = google::protobuf::Message;

std::atomic<void (*)(std::string_view)> failureLog = nullptr;

void LogFailure(const std::string& prefix, const std::exception& error) {
  if (const auto log = failureLog.load()) log(prefix + error.what());
}

}  // namespace

std::optional<std::string> ProtobufSerilizer::Serialize(const AnyMessage& message) {
  try {
    // The rules are written out from the schema for each message (see wire_rules.h in the build's folder), so
    // that no step here needs the library's descriptions of the schema.
    const std::unique_ptr<AnyMessage> copy = wire::Normalised(message);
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
      throw std::runtime_error("the bytes are no " +
                               wire::FullNameOf(message).value_or("message of the schema"));
    }
    wire::CheckRead(message);
    return true;
  } catch (const std::exception& error) {
    LogFailure("反序列化失败: ", error);
    return false;
  }
}

void ProtobufSerilizer::SetFailureLog(void (*log)(std::string_view)) { failureLog = log; }

}  // namespace protocol
