/*
 * Checks the byte buffer's layout, growth, length prefixes and pool. Reads follow writes in the
 * same order, and a read past the written bytes throws.
 */
#include "protocol/protobuf_byte_buffer.h"

#include <gmock/gmock.h>

namespace protocol {
namespace {

using namespace std::string_literals;
using LengthType = ProtobufByteBuffer::LengthType;

TEST(ByteBuffer, StoresValuesBigEndianAndNeverReadsOutside) {
  ProtobufByteBuffer buffer(10);
  buffer.WriteInt(1);
  buffer.WriteShort(-2);
  buffer.WriteFloat(1.5f);
  // The 4 + 2 + 4 bytes fill the capacity of 10 exactly. The s suffix keeps the zero bytes, at
  // which a plain literal would end.
  EXPECT_EQ(buffer.ToArray(), "\0\0\0\1\xFF\xFE\x3F\xC0\0\0"s);
  EXPECT_EQ(buffer.ReadInt(), 1);
  buffer.DiscardReadBytes();
  EXPECT_EQ(buffer.ReadShort(), -2);
  // Four bytes are left and a long needs eight. The failed read moves nothing, so the float can
  // still be read.
  EXPECT_THROW(buffer.ReadLong(), std::out_of_range);
  EXPECT_THROW(buffer.GetByte(-1), std::out_of_range);
  EXPECT_EQ(buffer.ReadFloat(), 1.5f);
}

TEST(ByteBuffer, GrowsInSteps) {
  // The sizes fit twice the next power of two: 5 gives 8, then 16.
  for (const auto [capacity, written, grown] :
       {std::array{0, 1, 4}, {4, 5, 16}, {10, 11, 32}, {2, 100, 256}}) {
    ProtobufByteBuffer buffer(capacity);
    buffer.WriteBytes(std::string(written, 'x'));
    EXPECT_EQ(buffer.GetCapacity(), grown);
  }
}

TEST(ByteBuffer, CutsATextToItsPrefix) {
  ProtobufByteBuffer buffer(0);
  buffer.WriteUTF8String(std::string(300, 'x'), LengthType::BYTE);
  // Read back whole, this shows that the cut text left no stray bytes before it.
  buffer.WriteUTF8String(std::string(300, 'y'), LengthType::SHORT);
  EXPECT_EQ(buffer.ReadUTF8String(LengthType::BYTE), std::string(255, 'x'));
  EXPECT_EQ(buffer.ReadUTF8String(LengthType::SHORT), std::string(300, 'y'));
}

TEST(ByteBuffer, ThePoolReusesArraysUpToItsLimit) {
  std::vector<ProtobufByteBuffer> buffers;
  // One more than the pool keeps, so the 201st request gets a new array of 8.
  for (int i = 0; i < 201; ++i) buffers.push_back(ProtobufByteBuffer::GetFromPool(64));
  for (auto& buffer : buffers) buffer.Dispose();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(ProtobufByteBuffer::GetFromPool(8).GetCapacity(), 64);
  EXPECT_EQ(ProtobufByteBuffer::GetFromPool(8).GetCapacity(), 8);
}

}  // namespace
}  // namespace protocol
