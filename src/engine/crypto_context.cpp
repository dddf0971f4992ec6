#include "engine/crypto_context.h"

#include <mutex>
#include <stdexcept>

#include <openssl/crypto.h>

namespace engine {
namespace {

struct Current {
  std::mutex mutex;
  std::weak_ptr<OSSL_LIB_CTX> context;
};

}  // namespace

std::shared_ptr<OSSL_LIB_CTX> CryptoContext::Hold() {
  // Never destroyed, so that a thread that signs or seals while the program ends still finds it.
  static Current& current = *new Current;
  const std::scoped_lock lock(current.mutex);
  if (std::shared_ptr<OSSL_LIB_CTX> held = current.context.lock()) return held;
  OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
  if (!made) throw std::runtime_error("the cryptography library cannot start");
  std::shared_ptr<OSSL_LIB_CTX> held(made, OSSL_LIB_CTX_free);
  current.context = held;
  return held;
}

}  // namespace engine
