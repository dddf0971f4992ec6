/*
 * Draws random tokens and digits and hashes secrets, all through OpenSSL. A random token also
 * serves as the salt of a password hash, which is stored as "salt:key" so that a later check can
 * derive the key again from the text alone. If random bytes or key derivation fail, an exception
 * is thrown and no weaker value is returned.
 */
#include "server/game/secrets.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace server {
namespace {

constexpr size_t kTokenBytes = 16;
// The count is not stored in the hash, so changing it makes existing password hashes stop
// matching.
constexpr int kPasswordRounds = 100'000;

using Sha256 = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

const unsigned char* Raw(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

template <size_t Size>
std::string Hex(const std::array<unsigned char, Size>& bytes) {
  return fmt::format("{:02x}", fmt::join(bytes, ""));
}

// T must be a plain type without pointers or constructors of its own, as its bytes are overwritten
// directly.
template <class T>
T Random() {
  T value;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
    throw std::runtime_error("no source of randomness");
  }
  return value;
}

std::string HashWithSalt(std::string_view password, std::string_view salt) {
  Sha256 key;
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Raw(salt),
                        static_cast<int>(salt.size()), kPasswordRounds, EVP_sha256(), key.size(),
                        key.data()) != 1) {
    throw std::runtime_error("cannot hash a password");
  }
  return fmt::format("{}:{}", salt, Hex(key));
}

}  // namespace

std::string RandomToken() { return Hex(Random<std::array<unsigned char, kTokenBytes>>()); }

// Returned as text, so leading zeros survive.
std::string RandomDigits(int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += std::to_string(Random<uint32_t>() % 10);
  return digits;
}

// Without a salt, equal input gives equal output, always 64 hex digits.
std::string Digest(std::string_view secret) {
  Sha256 digest;
  SHA256(Raw(secret), secret.size(), digest.data());
  return Hex(digest);
}

std::string HashPassword(std::string_view password) { return HashWithSalt(password, RandomToken()); }

bool MatchesPassword(std::string_view password, std::string_view hash) {
  // A hash without a colon is taken whole as the salt, and the longer result cannot equal it.
  return HashWithSalt(password, hash.substr(0, hash.find(':'))) == hash;
}

}  // namespace server
