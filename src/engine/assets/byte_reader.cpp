/*
 * Serves random access to bytes already in memory: a reader pairs a view of them with shared
 * ownership of whatever keeps them alive.
 */
#include "engine/assets/byte_reader.h"

#include <algorithm>

namespace engine {
namespace {

class InMemory final : public ByteReader {
 public:
  InMemory(std::span<const std::byte> bytes, std::shared_ptr<const void> owner)
      : bytes_(bytes), owner_(std::move(owner)) {}

  size_t size() const override { return bytes_.size(); }

  bool Read(size_t offset, std::span<std::byte> into) override {
    // Comparing against the remainder, once offset is known to fit, avoids a sum that could wrap;
    // zero bytes at the very end succeed.
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.data() + offset, into.size(), into.data());
    return true;
  }

  std::span<const std::byte> bytes() const override { return bytes_; }

 private:
  std::span<const std::byte> bytes_;
  std::shared_ptr<const void> owner_;
};

}  // namespace

std::unique_ptr<ByteReader> ByteReader::FromBytes(std::string bytes) {
  // The string moves to the heap before it is viewed, so the view outlasts this call.
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  return Over(std::as_bytes(std::span(*owned)), owned);
}

std::unique_ptr<ByteReader> ByteReader::Over(std::span<const std::byte> bytes,
                                             std::shared_ptr<const void> owner) {
  return std::make_unique<InMemory>(bytes, std::move(owner));
}

}  // namespace engine
