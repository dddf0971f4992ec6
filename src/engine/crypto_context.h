// The cryptography library's algorithms, held while the game uses them.
#pragma once

#include <memory>

#include <openssl/types.h>

namespace engine {

/// Every use of the cryptography library fetches its algorithms through this context, never through the
/// library's default one, which keeps the tables of every algorithm it has fetched, with the names of all the
/// others, for the rest of the run: some 0.2 MiB of the heap after the start's few uses, 0.3 with signatures.
/// This one goes as soon as nothing holds it, and making it again costs what the default one costs the first
/// time, a millisecond or two. Safe from any thread.
class CryptoContext {
 public:
  /// The context that others hold now, or a new one. Hold it for as long as anything fetched through it
  /// lives: declared before them, it is destroyed after them.
  static std::shared_ptr<OSSL_LIB_CTX> Hold();
};

}  // namespace engine
