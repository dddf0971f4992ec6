#include "protocol/protobuf_byte_buffer.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace protocol {
namespace {

using LengthType = ProtobufByteBuffer::LengthType;

constexpr int kEmptyCopyCapacity = 16;

std::mutex poolMutex;
std::vector<std::string> pool;

/// The steps by which an array grows: 2, 8, 16, 32 and so on.
size_t FixLength(size_t length) { return length < 3 ? 2 : std::max<size_t>(8, std::bit_ceil(length)); }

size_t LongestText(LengthType lengthType) {
  if (lengthType == LengthType::BYTE) return UINT8_MAX;
  return lengthType == LengthType::SHORT ? INT16_MAX : INT32_MAX;
}

}  // namespace

ProtobufByteBuffer ProtobufByteBuffer::GetFromPool(int capacity) {
  const std::scoped_lock lock(poolMutex);
  ProtobufByteBuffer buffer(pool.empty() ? capacity : 0);
  if (!pool.empty()) {
    buffer.buf_ = std::move(pool.back());
    pool.pop_back();
  }
  buffer.isPool_ = true;
  return buffer;
}

void ProtobufByteBuffer::Dispose() {
  if (isPool_) {
    const std::scoped_lock lock(poolMutex);
    if (pool.size() < poolMaxCount) pool.push_back(std::move(buf_));
  }
  *this = ProtobufByteBuffer(0);
}

void ProtobufByteBuffer::WriteBytes(std::string_view bytes, int startIndex, int length) {
  if (length > startIndex) WriteBytes(bytes.substr(startIndex, length - startIndex));
}

void ProtobufByteBuffer::WriteBytes(std::string_view bytes) {
  FixSizeAndReset(writeIndex_ + bytes.size());
  std::ranges::copy(bytes, buf_.begin() + writeIndex_);
  writeIndex_ += static_cast<int>(bytes.size());
}

void ProtobufByteBuffer::Write(const ProtobufByteBuffer* other) {
  if (other && other->ReadableBytes() > 0) WriteBytes(other->ToArray());
}

void ProtobufByteBuffer::WriteValue(int value, LengthType lengthType) {
  if (lengthType == LengthType::BYTE) return WriteByte(value);
  if (lengthType == LengthType::SHORT) return WriteShort(static_cast<int16_t>(value));
  WriteInt(value);
}

void ProtobufByteBuffer::WriteUTF8String(std::string_view text, LengthType lengthType) {
  text = text.substr(0, LongestText(lengthType));
  WriteValue(static_cast<int>(text.size()), lengthType);
  WriteBytes(text);
}

std::string ProtobufByteBuffer::Read(int len) { return flip(ReadUTF8String(len)); }

void ProtobufByteBuffer::ReadBytes(std::string& destination, int start, int count) {
  for (int i = 0; i < count; ++i) destination.at(start + i) = static_cast<char>(ReadByte());
}

int ProtobufByteBuffer::ReadValue(LengthType lengthType) {
  if (lengthType == LengthType::BYTE) return ReadByte();
  return lengthType == LengthType::SHORT ? ReadShort() : ReadInt();
}

std::string ProtobufByteBuffer::ReadUTF8String(int len) {
  std::string text(Slice(readIndex_, len));
  readIndex_ += len;
  return text;
}

ProtobufByteBuffer ProtobufByteBuffer::Copy(int startIndex) const {
  return buf_.empty() ? Allocate(kEmptyCopyCapacity) : Allocate(buf_.substr(startIndex));
}

void ProtobufByteBuffer::DiscardReadBytes() {
  buf_.erase(0, readIndex_);
  for (int* position : {&writeIndex_, &markReadIndex_, &markWirteIndex_}) {
    *position = std::max(0, *position - readIndex_);
  }
  readIndex_ = 0;
}

void ProtobufByteBuffer::Clear() {
  std::ranges::fill(buf_, '\0');
  readIndex_ = writeIndex_ = markReadIndex_ = markWirteIndex_ = 0;
}

std::string_view ProtobufByteBuffer::Slice(int index, int len) const {
  if (index < 0 || len < 0 || len > GetCapacity() - index) throw std::out_of_range("read outside the buffer");
  return std::string_view(buf_).substr(index, len);
}

void ProtobufByteBuffer::FixSizeAndReset(size_t needed) {
  if (needed <= buf_.size()) return;
  const size_t doubled = 2 * FixLength(buf_.size());
  buf_.resize(doubled >= needed ? doubled : 2 * FixLength(needed));
}

}  // namespace protocol
