#include "engine/idle_memory.h"

#include <array>
#include <cstdint>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uintptr_t kPage = 4096;
/// The system maps pages of a file this many at a time around the one touched. A block of them that holds
/// nothing but constants is mapped only when one of those constants is read.
constexpr uintptr_t kBlock = 16 * kPage;

/// Constants of this program's own, in its file, with a whole block of them somewhere in the middle.
alignas(kPage) constexpr std::array<char, 3 * kBlock> kConstants = [] {
  std::array<char, 3 * kBlock> constants{};
  constants.fill('c');
  return constants;
}();

bool Resident(const volatile char* address) {
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  uint64_t entry = 0;
  const auto read = pread(pagemap, &entry, sizeof entry, off_t(uintptr_t(address) / kPage * sizeof entry));
  close(pagemap);
  EXPECT_EQ(read, ssize_t{sizeof entry});
  return entry >> 63;
}

TEST(IdleMemory, LetsGoOfConstantsAsTheFileHoldsThemAndKeepsThoseWrittenOver) {
  const auto block = (reinterpret_cast<uintptr_t>(kConstants.data()) + kBlock - 1) & ~(kBlock - 1);
  const auto* read = reinterpret_cast<const volatile char*>(block);
  auto* written = reinterpret_cast<volatile char*>(block + 8 * kPage);
  ASSERT_EQ(*read, 'c');
  // As a debugger's breakpoint, or a relocation in code, writes over a page that is mapped read-only.
  ASSERT_EQ(mprotect(const_cast<char*>(written), kPage, PROT_READ | PROT_WRITE), 0);
  *written = 'w';
  ASSERT_EQ(mprotect(const_cast<char*>(written), kPage, PROT_READ), 0);
  ASSERT_TRUE(Resident(read));

  engine::IdleMemory::LetGo();

  EXPECT_FALSE(Resident(read));
  EXPECT_TRUE(Resident(written));
  EXPECT_EQ(*written, 'w');
  EXPECT_EQ(*read, 'c');
  EXPECT_TRUE(Resident(read));
}

}  // namespace
