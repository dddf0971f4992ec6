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

  /// Bytes already in memory.
  static std::unique_ptr<ByteReader> FromBytes(std::string bytes);
};

}  // namespace engine
