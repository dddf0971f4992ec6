// Envelopes on the socket: each is a 32-bit signed big-endian length, then that many bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace protocol {

inline constexpr int32_t kMaxFrameLength = 4 * 1024 * 1024;

/// The envelope's bytes: as a frame if `insertLength`, else bare, for the gate. Empty if it cannot be
/// encoded.
std::string BuildPackage(const google::protobuf::Message& envelope, bool insertLength);

/// Cuts a stream into frames, wherever the reads happened to split or join them.
class FrameReader {
 public:
  void Append(std::string_view bytes);

  /// The body of the next whole frame, if one has arrived. Empty frames are skipped.
  std::optional<std::string> Next();

  /// `Next` has met a negative or oversized length. Nothing after it can be trusted: drop the connection.
  bool IsBroken() const { return broken_; }

  /// The bytes that have arrived and are not yet part of a frame handed out.
  size_t Unread() const { return bytes_.size() - start_; }

 private:
  std::string bytes_;
  size_t start_ = 0;  ///< Where the unread bytes begin.
  bool broken_ = false;
};

}  // namespace protocol
