/*
 * Hashes bytes with one OpenSSL call and prints two hex digits per byte; the public functions
 * differ only in the algorithm they hand to Digest.
 */
#include "pack/digest.h"

#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace pack {
namespace {

std::string Digest(const EVP_MD* kind, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, kind, nullptr)) {
    throw std::runtime_error("OpenSSL cannot compute a digest");
  }
  // Only the first `size` bytes are filled: 16 for MD5, 32 for SHA-256.
  return fmt::format("{:02x}", fmt::join(digest, digest + size, ""));
}

}  // namespace

std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }
std::string Sha256(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }

}  // namespace pack
