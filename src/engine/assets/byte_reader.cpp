#include "engine/assets/byte_reader.h"

#include <algorithm>

namespace engine {
namespace {

class InMemory final : public ByteReader {
 public:
  explicit InMemory(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t size() const override { return bytes_.size(); }

  bool Read(size_t offset, std::span<std::byte> into) override {
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
    std::copy_n(reinterpret_cast<const std::byte*>(bytes_.data()) + offset, into.size(), into.data());
    return true;
  }

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<ByteReader> ByteReader::FromBytes(std::string bytes) {
  return std::make_unique<InMemory>(std::move(bytes));
}

}  // namespace engine
