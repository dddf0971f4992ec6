/*
 * Seals each secret with AES-256-GCM under one key kept in the same folder. `Write` makes the key
 * when there is no usable one; `Read` never does. Both hand `Crypt` a whole file image, which it
 * changes in place.
 */
#include "engine/storage/sealed_files.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/crypto_context.h"
#include "engine/log.h"
#include "engine/secure_random.h"
#include "engine/storage/files.h"
#include "engine/web/web_request.h"

namespace engine {
namespace {

// A file is the nonce, the tag, and then the cipher text.
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kHeadBytes = kNonceBytes + kTagBytes;
constexpr const char* kKeyFile = "key";

// The values are what `EVP_CipherInit` expects: 0 decrypts and 1 encrypts.
enum Direction { kOpen = 0, kSeal = 1 };

/// Works in place on the bytes of a whole file.
bool Crypt(Direction direction, const std::string& key, std::string& file) {
  const std::shared_ptr<OSSL_LIB_CTX> crypto = CryptoContext::Hold();
  const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(crypto.get(), "AES-256-GCM", nullptr), EVP_CIPHER_free);
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owned(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  EVP_CIPHER_CTX* context = owned.get();
  auto* nonce = reinterpret_cast<unsigned char*>(file.data());
  unsigned char* tag = nonce + kNonceBytes;
  unsigned char* text = nonce + kHeadBytes;
  // The file must hold at least the 28 bytes of the head, or this turns negative. A secret of 5
  // bytes makes a file of 33.
  int length = static_cast<int>(file.size()) - kHeadBytes;
  // The order matters. When opening, the tag is set before the final step, which checks it; when
  // sealing, it exists only after that step.
  return cipher &&
         EVP_CipherInit(context, cipher.get(), reinterpret_cast<const unsigned char*>(key.data()), nonce,
                        direction) &&
         EVP_CipherUpdate(context, text, &length, text, length) &&
         (direction == kSeal || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag)) &&
         EVP_CipherFinal(context, text + length, &length) &&
         (direction == kOpen || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag));
}

}  // namespace

std::optional<std::string> SealedFiles::Read(const std::string& name) const {
  std::optional<std::string> file = ReadFile(FileOf(name));
  if (!file) return std::nullopt;
  const std::optional<std::string> key = ReadKey();
  // The text is decrypted before its tag is checked, so it may be used only once `Crypt` returns
  // true.
  if (key && file->size() >= kHeadBytes && Crypt(kOpen, *key, *file)) return file->substr(kHeadBytes);
  LogWarning(fmt::format("{} is damaged and is passed over", FileOf(name).string()));
  return std::nullopt;
}

void SealedFiles::Write(const std::string& name, const std::string& secret) const {
  // A file where the folder belongs would refuse every secret, in every run.
  std::error_code failed;
  if (std::filesystem::exists(folder_, failed) && !std::filesystem::is_directory(folder_, failed)) {
    const std::filesystem::path aside = SetAside(folder_);
    LogWarning(fmt::format("{} is a file where a folder belongs; it is kept as {}", folder_.string(),
                           aside.string()));
  }
  std::optional<std::string> key = ReadKey();
  if (!key) {
    key = SecureRandomBytes(kKeyBytes);
    // The key is stored before the first file sealed with it, so a kill in between leaves no
    // secret without its key.
    WriteFile(folder_ / kKeyFile, *key, FileAccess::OwnerOnly);
  }
  // GCM must not repeat a nonce under one key, so every write draws a new one. The zeros hold the
  // tag's place until `Crypt` fills it.
  std::string file = SecureRandomBytes(kNonceBytes) + std::string(kTagBytes, '\0') + secret;
  if (!Crypt(kSeal, *key, file)) throw std::runtime_error("a secret cannot be encrypted");
  WriteFile(FileOf(name), file, FileAccess::OwnerOnly);
}

void SealedFiles::Remove(const std::string& name) const { std::filesystem::remove(FileOf(name)); }

std::filesystem::path SealedFiles::FileOf(const std::string& name) const {
  // The suffix keeps a secret named "key" off the key file.
  return folder_ / (EscapeUrl(name) + ".sealed");
}

std::optional<std::string> SealedFiles::ReadKey() const {
  const std::optional<std::string> key = ReadFile(folder_ / kKeyFile);
  // A key of the wrong length counts as none, since the cipher would read 32 bytes regardless.
  return key && key->size() == kKeyBytes ? key : std::nullopt;
}

}  // namespace engine
