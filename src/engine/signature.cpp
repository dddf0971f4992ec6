/*
 * Makes Ed25519 keys, signs with them and verifies signatures through OpenSSL. Each public
 * function holds the shared crypto context and parses its key from text anew, so no key is kept
 * between calls. A private key that does not parse throws, while a public key that does not parse
 * becomes a null key, which `IsPublicKey` and `Verify` report as false.
 */
#include "engine/signature.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/crypto_context.h"

namespace engine {
namespace {

constexpr size_t kPublicKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

using Crypto = std::shared_ptr<OSSL_LIB_CTX>;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* In(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

Key PrivateKey(const Crypto& crypto, const std::string& pem) {
  // Reads straight from `pem` without a copy, so the text has to outlive this reader.
  const std::unique_ptr<BIO, decltype(&BIO_free)> in(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  Key key(
      in ? PEM_read_bio_PrivateKey_ex(in.get(), nullptr, nullptr, nullptr, crypto.get(), nullptr) : nullptr,
      EVP_PKEY_free);
  // PEM can carry other kinds of key, such as RSA, so parsing alone is not enough.
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
    throw std::invalid_argument("it is not an Ed25519 private key in PEM");
  return key;
}

std::string Base64(std::string_view bytes) {
  // Every three bytes, or part of three, become four characters: 32 bytes give 4 * (34 / 3) = 44.
  // The encoder also writes a closing NUL, which falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), In(bytes), static_cast<int>(bytes.size()));
  return text;
}

/// The padding aside, the decoder gives whole groups of three bytes.
std::optional<std::string> FromBase64(const std::string& text) {
  // The check for empty text also keeps `text.end() - 2` below within the string.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), In(text),
                                   static_cast<int>(text.size()));
  if (size < 0) return std::nullopt;
  // For a key of 44 characters the decoder gives 33 bytes; its one '=' takes off the last, leaving
  // 32.
  bytes.resize(size - std::count(text.end() - 2, text.end(), '='));
  return bytes;
}

Key PublicKey(const Crypto& crypto, const std::string& text) {
  const std::optional<std::string> bytes = FromBase64(text);
  if (!bytes || bytes->size() != kPublicKeyBytes) return {nullptr, EVP_PKEY_free};
  return {EVP_PKEY_new_raw_public_key_ex(crypto.get(), "ED25519", nullptr, In(*bytes), bytes->size()),
          EVP_PKEY_free};
}

}  // namespace

SigningKeys MakeSigningKeys() {
  // Declared before the key, so that it is released after it.
  const Crypto crypto = CryptoContext::Hold();
  const Key key(EVP_PKEY_Q_keygen(crypto.get(), nullptr, "ED25519"), EVP_PKEY_free);
  const std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
  if (!key || !out ||
      !PEM_write_bio_PrivateKey_ex(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr, crypto.get(),
                                   nullptr))
    throw std::runtime_error("no key pair could be made");
  char* pem = nullptr;
  const long size = BIO_get_mem_data(out.get(), &pem);
  // `pem` points into the memory of `out`, so the text is copied before that is freed.
  std::string privateKey(pem, size);
  return {privateKey, PublicKeyOf(privateKey)};
}

std::string PublicKeyOf(const std::string& privateKey) {
  const Crypto crypto = CryptoContext::Hold();
  const Key key = PrivateKey(crypto, privateKey);
  std::string bytes(kPublicKeyBytes, '\0');
  size_t size = bytes.size();
  EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(bytes.data()), &size);
  return Base64(bytes);
}

std::string Sign(const std::string& privateKey, std::string_view message) {
  const Crypto crypto = CryptoContext::Hold();
  const Key key = PrivateKey(crypto, privateKey);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::string signature(kSignatureBytes, '\0');
  size_t size = signature.size();
  // No digest is named, because Ed25519 does its own hashing and takes the message in one call.
  const bool ready = context && EVP_DigestSignInit_ex(context.get(), nullptr, nullptr, crypto.get(), nullptr,
                                                      key.get(), nullptr) == 1;
  if (!ready || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                               In(message), message.size()) != 1) {
    throw std::runtime_error("the message could not be signed");
  }
  return signature;
}

bool IsPublicKey(const std::string& publicKey) {
  const Crypto crypto = CryptoContext::Hold();
  return PublicKey(crypto, publicKey) != nullptr;
}

bool Verify(const std::string& publicKey, std::string_view message, std::string_view signature) {
  const Crypto crypto = CryptoContext::Hold();
  const Key key = PublicKey(crypto, publicKey);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The checks run left to right, so a null key or context never reaches OpenSSL. Comparing with 1
  // matters, since an error may be negative and would otherwise count as true.
  return key && context && signature.size() == kSignatureBytes &&
         EVP_DigestVerifyInit_ex(context.get(), nullptr, nullptr, crypto.get(), nullptr, key.get(),
                                 nullptr) == 1 &&
         EVP_DigestVerify(context.get(), In(signature), signature.size(), In(message), message.size()) == 1;
}

std::string ForVersion(std::string_view version, std::string_view bytes) {
  // A version holds no NUL, so no other pair gives the same message.
  std::string message(version);
  // Without it, "1" with "2x" and "12" with "x" would both give "12x", and one signature would
  // serve for both.
  message += '\0';
  message += bytes;
  return message;
}

}  // namespace engine
