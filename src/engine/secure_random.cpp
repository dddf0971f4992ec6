/*
 * Draws bytes from OpenSSL's generator, and turns one such byte into each random digit of a GUID.
 */
#include "engine/secure_random.h"

#include <stdexcept>

#include <openssl/rand.h>

#include "engine/crypto_context.h"

namespace engine {

std::string SecureRandomBytes(int count) {
  std::string bytes(count, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  if (RAND_bytes_ex(CryptoContext::Hold().get(), out, count, 0) != 1) {
    throw std::runtime_error("the system gives no random bytes");
  }
  return bytes;
}

std::string NewGuid() {
  std::string guid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";  // Version 4; y holds the variant.
  const std::string noise = SecureRandomBytes(static_cast<int>(guid.size()));
  for (size_t i = 0; i < guid.size(); ++i) {
    if (guid[i] != 'x' && guid[i] != 'y') continue;
    const std::string_view digits = guid[i] == 'x' ? "0123456789abcdef" : "89ab";
    // 16 and 4 both divide 256, so the remainder favours no digit. A noise byte of 31 gives 'f'
    // for an x and 'b' for a y.
    guid[i] = digits[static_cast<unsigned char>(noise[i]) % digits.size()];
  }
  return guid;
}

}  // namespace engine
