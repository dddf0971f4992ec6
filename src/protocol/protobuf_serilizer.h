// Turns messages into bytes and back, by wire rules that differ from the library's own:
//  - a missing required member is no error, except for an envelope's id;
//  - required numbers are written even when nobody set them, and an optional member at its default never is;
//  - a number that its enumeration does not list fails the whole message, in either direction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace protocol {

/// Safe from any thread. Nothing here throws: a failure is logged and gives an empty result.
class ProtobufSerilizer {
 public:
  static std::optional<std::string> Serialize(const google::protobuf::Message& message);

  template <class T>
  static std::optional<T> DeSerialize(std::string_view bytes) {
    std::optional<T> message(std::in_place);
    if (!Parse(bytes, *message)) message.reset();
    return message;
  }

  /// Names the log that hears of failures, for the whole process. Without one they go unrecorded.
  static void SetFailureLog(void (*log)(std::string_view line));

 private:
  static bool Parse(std::string_view bytes, google::protobuf::Message& message);
};

}  // namespace protocol
