/*
 * Looks functions up by name in a library that is there and in one that is not, and checks the two
 * ways of asking: Find throws an error that names the library, while FindIfThere gives a null
 * pointer.
 */
#include "engine/library.h"

#include <cstring>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

TEST(Library, FindsAFunctionOrSaysWhatIsMissing) {
  engine::Library c("libc.so.6");
  EXPECT_EQ(c.Find<decltype(strlen)>("strlen")("four"), 4u);
  EXPECT_THAT([&] { c.Find("no_such_function"); },
              testing::ThrowsMessage<std::runtime_error>(HasSubstr("libc.so.6 lacks no_such_function")));

  engine::Library missing("libpelmora-missing.so.1");
  EXPECT_FALSE(missing.Load());
  // Asked again, it says so again, naming the file.
  for (int i = 0; i < 2; ++i) {
    EXPECT_THAT([&] { missing.Find("strlen"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("cannot load libpelmora-missing.so.1")));
  }
}

TEST(Library, FindsWhatIsThereOrNothing) {
  // RTLD_NOLOAD loads nothing: dlopen then gives a handle only for a library already in the
  // process, as the C library is.
  engine::Library c("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(c.FindIfThere<decltype(strlen)>("strlen")("four"), 4u);
  EXPECT_EQ(c.FindIfThere<void()>("no_such_function"), nullptr);
  // Only what the process has loaded already is found so.
  engine::Library unloaded("libpelmora-missing.so.1", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(unloaded.FindIfThere<void()>("strlen"), nullptr);
}

}  // namespace
