// pelmora-fuzz: libFuzzer on the reader that PELMORA_READER names. scripts/fuzz runs it.

#include <cstdlib>

#include "engine/engine.h"
#include "fuzz/readers.h"
#include "support/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, size_t size) {
  static const char* name = std::getenv("PELMORA_READER");
  static const ByteReader read = ByteReaders().at(name ? name : "");
  static const TemporaryFolder folder;
  // A new engine now and then: nothing is ever drawn, so what waits to be drawn would pile up.
  static int runs = 0;
  [[clang::no_destroy]] static std::optional<engine::Engine> running;
  if (runs++ % 500 == 0)
    running.emplace(engine::EngineOptions{.dataFolder = folder.path(), .headless = true});
  read({bytes, size});
  return 0;
}
