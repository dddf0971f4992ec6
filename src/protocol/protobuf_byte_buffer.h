// A growable array of bytes with separate read and write positions. Values in it are big-endian.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace protocol {

/// For one thread at a time; only the pool is shared. A read outside the array throws `std::out_of_range`.
class ProtobufByteBuffer {
 public:
  /// The width of a length prefix.
  enum class LengthType { BYTE, SHORT, INT };

  static constexpr size_t poolMaxCount = 200;

  explicit ProtobufByteBuffer(int capacity) : buf_(capacity, '\0') {}
  /// Takes the bytes over, as content that is written and still unread.
  explicit ProtobufByteBuffer(std::string bytes) : buf_(std::move(bytes)), writeIndex_(GetCapacity()) {}
  static ProtobufByteBuffer Allocate(int capacity) { return ProtobufByteBuffer(capacity); }
  static ProtobufByteBuffer Allocate(std::string bytes) { return ProtobufByteBuffer(std::move(bytes)); }

  /// Reuses the array that was disposed of last, whatever its size. `capacity` counts only if there is none.
  static ProtobufByteBuffer GetFromPool(int capacity);
  /// Gives the array up: to the pool, if it came from there and there is room.
  void Dispose();

  /// Writes from `startIndex` up to the position `length`, which is an end and not a count.
  void WriteBytes(std::string_view bytes, int startIndex, int length);
  void WriteBytes(std::string_view bytes, int length) { WriteBytes(bytes, 0, length); }
  void WriteBytes(std::string_view bytes);
  /// Appends all of the other's content, provided that some of it is unread.
  void Write(const ProtobufByteBuffer* other);
  void WriteByte(int value) { Put(static_cast<uint8_t>(value)); }
  void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
  void WriteShort(int16_t value) { Put(value); }
  void WriteUshort(uint16_t value) { Put(value); }
  void WriteChar(char16_t value) { Put(value); }
  void WriteInt(int32_t value) { Put(value); }
  void WriteUint(uint32_t value) { Put(value); }
  void WriteFloat(float value) { Put(value); }
  void WriteLong(int64_t value) { Put(value); }
  void WriteUlong(uint64_t value) { Put(value); }
  void WriteDouble(double value) { Put(value); }
  void WriteValue(int value, LengthType lengthType);
  /// Writes a length and that many bytes. A text too long for the prefix is cut.
  void WriteUTF8String(std::string_view text, LengthType lengthType);

  /// `len` bytes, turned into the host's order.
  std::string Read(int len);
  void ReadBytes(std::string& destination, int start, int count);
  uint8_t ReadByte() { return Take<uint8_t>(); }
  int ReadByteToInt() { return ReadByte(); }
  bool ReadBoolean() { return ReadByte() != 0; }
  int16_t ReadShort() { return Take<int16_t>(); }
  uint16_t ReadUshort() { return Take<uint16_t>(); }
  char16_t ReadChar() { return Take<char16_t>(); }
  int32_t ReadInt() { return Take<int32_t>(); }
  uint32_t ReadUint() { return Take<uint32_t>(); }
  float ReadFloat() { return Take<float>(); }
  int64_t ReadLong() { return Take<int64_t>(); }
  uint64_t ReadUlong() { return Take<uint64_t>(); }
  double ReadDouble() { return Take<double>(); }
  int ReadValue(LengthType lengthType);
  std::string ReadUTF8String(int len);
  std::string ReadUTF8String(LengthType lengthType) { return ReadUTF8String(ReadValue(lengthType)); }

  /// Like `Read`, but at `index`, and the positions stay. So do the typed getters.
  std::string Get(int index, int len) const { return flip(std::string(Slice(index, len))); }
  uint8_t GetByte(int index) const { return At<uint8_t>(index); }
  int16_t GetShort(int index) const { return At<int16_t>(index); }
  int32_t GetInt(int index) const { return At<int32_t>(index); }
  int64_t GetLong(int index) const { return At<int64_t>(index); }
  float GetFloat(int index) const { return At<float>(index); }
  double GetDouble(int index) const { return At<double>(index); }

  /// The whole array, written or not.
  std::string& GetBytes() { return buf_; }
  std::string ToArray() const { return std::string(Slice(0, writeIndex_)); }
  /// A buffer that holds the whole array from `startIndex` on.
  ProtobufByteBuffer Copy(int startIndex = 0) const;
  int ReadableBytes() const { return writeIndex_ - readIndex_; }
  int GetCapacity() const { return static_cast<int>(buf_.size()); }

  int ReaderIndex() const { return readIndex_; }
  int WriterIndex() const { return writeIndex_; }
  /// A negative position is ignored.
  void SetReaderIndex(int index) { readIndex_ = index < 0 ? readIndex_ : index; }
  void SetWriterIndex(int index) { writeIndex_ = index < 0 ? writeIndex_ : index; }
  void MarkReaderIndex() { markReadIndex_ = readIndex_; }
  void MarkWriterIndex() { markWirteIndex_ = writeIndex_; }
  void ResetReaderIndex() { readIndex_ = markReadIndex_; }
  void ResetWriterIndex() { writeIndex_ = markWirteIndex_; }
  void DiscardReadBytes();
  void Clear();

 private:
  /// Converts between big-endian and the host's order.
  static std::string flip(std::string bytes) {
    if constexpr (std::endian::native == std::endian::little) std::ranges::reverse(bytes);
    return bytes;
  }

  template <class T>
  void Put(T value) {
    WriteBytes(flip(std::string(reinterpret_cast<const char*>(&value), sizeof value)));
  }

  template <class T>
  T At(int index) const {
    T value;
    std::memcpy(&value, Get(index, sizeof value).data(), sizeof value);
    return value;
  }

  template <class T>
  T Take() {
    const T value = At<T>(readIndex_);
    readIndex_ += sizeof value;
    return value;
  }

  std::string_view Slice(int index, int len) const;
  void FixSizeAndReset(size_t needed);

  std::string buf_;
  int readIndex_ = 0;
  int writeIndex_ = 0;
  int markReadIndex_ = 0;
  int markWirteIndex_ = 0;
  bool isPool_ = false;
};

}  // namespace protocol
