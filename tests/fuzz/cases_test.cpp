#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "fuzz/readers.h"
#include "support/test_engine.h"

// The fuzzer's seeds, and every input with which it has found a fault.
TEST(Fuzz, EveryKeptCaseIsReadSafely) {
  TestEngine app;
  for (const auto& [name, read] : ByteReaders()) {
    for (const auto& entry : std::filesystem::directory_iterator(app.engine().assetsFolder() /
                                                                 "../../../tests/fuzz/cases" / name)) {
      EXPECT_NO_THROW(read(*engine::ReadFile(entry))) << entry.path();
    }
  }
  app.takeErrors();
}
