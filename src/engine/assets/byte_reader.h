// Random access to a file's bytes, for readers that need only parts of a large file at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace engine {

class ByteReader {
 public:
  virtual ~ByteReader() = default;

  virtual size_t size() const = 0;
  /// Fills `into` with the bytes from `offset` on. False if they cannot all be read. A reader is used by one
  /// thread at a time.
  virtual bool Read(size_t offset, std::span<std::byte> into) = 0;
  /// All the bytes, where they lie in memory or in a mapped file; none when they can only be read.
  virtual std::span<const std::byte> bytes() const { return {}; }

  /// Bytes already in memory.
  static std::unique_ptr<ByteReader> FromBytes(std::string bytes);
  /// Bytes that lie in memory for as long as `owner` lives, as those of a mapped file do.
  static std::unique_ptr<ByteReader> Over(std::span<const std::byte> bytes,
                                          std::shared_ptr<const void> owner);
};

}  // namespace engine
