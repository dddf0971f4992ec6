#include "protocol/frames.h"

#include "protocol/protobuf_byte_buffer.h"
#include "protocol/protobuf_serilizer.h"

namespace protocol {
namespace {

constexpr int kHeaderLength = sizeof(int32_t);

}  // namespace

std::string BuildPackage(const google::protobuf::Message& envelope, bool insertLength) {
  std::optional<std::string> body = ProtobufSerilizer::Serialize(envelope);
  if (!body) return {};
  if (!insertLength) return std::move(*body);

  const auto length = static_cast<int32_t>(body->size());
  ProtobufByteBuffer frame(kHeaderLength + length);
  frame.WriteInt(length);
  frame.WriteBytes(*body);
  return std::move(frame.GetBytes());
}

void FrameReader::Append(std::string_view bytes) {
  if (broken_) return;
  // Once all has been read, a large frame's room is given back rather than kept for the next.
  if (start_ == bytes_.size()) {
    bytes_ = std::string(bytes);
  } else {
    bytes_.erase(0, start_);
    bytes_ += bytes;
  }
  start_ = 0;
}

std::optional<std::string> FrameReader::Next() {
  while (!broken_ && bytes_.size() - start_ >= kHeaderLength) {
    const int32_t length = ProtobufByteBuffer(bytes_.substr(start_, kHeaderLength)).ReadInt();
    broken_ = length < 0 || length > kMaxFrameLength;
    const size_t body = start_ + kHeaderLength;
    if (broken_ || bytes_.size() - body < static_cast<size_t>(length)) break;
    start_ = body + length;
    if (length > 0) return bytes_.substr(body, length);
  }
  return std::nullopt;
}

}  // namespace protocol
