/*
 * Hashes, encrypts and Base64-encodes byte strings with OpenSSL, whose algorithms come from the
 * library context that `engine::CryptoContext` hands out. Each operation holds that context for as
 * long as it uses what was fetched from it. `Own` releases the OpenSSL objects even when an
 * exception leaves the function, and `Require` turns a failed check into that exception.
 */
#include <fstream>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "engine/crypto_context.h"
#include "protocol/base64.h"
#include "util/app_settings.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

namespace {

constexpr size_t kReadBytes = 64 << 10;

// A null `object` is fine, as `std::unique_ptr` does not call `release` for it; a failed fetch can
// be wrapped first and tested afterwards.
template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*release)(T*)) {
  return {object, release};
}

const unsigned char* In(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

void Require(bool holds, const char* otherwise) {
  if (!holds) throw std::invalid_argument(otherwise);
}

// One hash in progress: `Add` the pieces in order, then call `Hex` once, since that finishes the
// context. Members are built in the order declared, so `crypto_` is there when `kind_` is fetched
// from it.
class Digest {
 public:
  explicit Digest(const char* kind) : kind_(Own(EVP_MD_fetch(crypto_.get(), kind, nullptr), EVP_MD_free)) {
    Require(kind_ && EVP_DigestInit_ex2(context_.get(), kind_.get(), nullptr), "the digest is not available");
  }

  Digest& Add(std::string_view bytes) {
    EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
    return *this;
  }

  std::string Hex() {
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_DigestFinal(context_.get(), sum, &size);
    return fmt::format("{:02x}", fmt::join(sum, sum + size, ""));
  }

 private:
  std::shared_ptr<OSSL_LIB_CTX> crypto_ = engine::CryptoContext::Hold();  // Goes after what it fetched.
  std::unique_ptr<EVP_MD, void (*)(EVP_MD*)> kind_;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_ = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
};

// The value ends at the next '<'. Its bytes are read as a big-endian number, so 01 00 01 becomes
// 65537.
auto KeyNumber(const std::string& xml, const std::string& element) {
  const std::string tag = "<" + element + ">";
  Require(xml.find(tag) != std::string::npos, "the setting rsaPublicKey holds no key");
  const size_t first = xml.find(tag) + tag.size();
  const std::string bytes = MiscUtils::DecodeBase64ToBytes(xml.substr(first, xml.find('<', first) - first));
  return Own(BN_bin2bn(In(bytes), static_cast<int>(bytes.size()), nullptr), BN_free);
}

// The builder only refers to the two numbers until `OSSL_PARAM_BLD_to_param` copies them, so both
// must live until then.
auto PublicKey(OSSL_LIB_CTX* crypto, const std::string& xml) {
  const auto modulus = KeyNumber(xml, "Modulus"), exponent = KeyNumber(xml, "Exponent");
  const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
  OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
  OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get());
  const auto numbers = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
  const auto context = Own(EVP_PKEY_CTX_new_from_name(crypto, "RSA", nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY* key = nullptr;
  Require(EVP_PKEY_fromdata_init(context.get()) > 0 &&
              EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, numbers.get()) > 0,
          "the setting rsaPublicKey holds a bad key");
  return Own(key, EVP_PKEY_free);
}

}  // namespace

std::string MiscUtils::EncodeBase64(std::string_view source) { return protocol::EncodeBase64(source); }

std::string MiscUtils::DecodeBase64ToBytes(std::string_view result) {
  std::optional<std::string> bytes = protocol::DecodeBase64(result);
  Require(bytes.has_value(), "the text is not Base64");
  return *std::move(bytes);
}

std::string MiscUtils::DecodeBase64(std::string_view result) {
  const std::string text = DecodeBase64ToBytes(result);
  return text.empty() ? std::string(result) : text;
}

std::optional<std::string> MiscUtils::GetMD5HashFromFile(const Path& fileName) {
  if (std::error_code ignored; !std::filesystem::is_regular_file(fileName, ignored)) return std::nullopt;
  std::ifstream file(fileName, std::ios::binary);
  Digest digest("MD5");
  // The last piece may come up short and set the fail bit, yet its bytes count, so the loop goes
  // by `gcount`: 100000 bytes come as 65536 and 34464.
  for (std::string piece(kReadBytes, '\0'); file.read(piece.data(), std::ssize(piece)).gcount() > 0;) {
    digest.Add({piece.data(), static_cast<size_t>(file.gcount())});
  }
  // A file that would not open never reaches `eof` and gives no hash. An empty file does reach it,
  // and gives the hash of no bytes.
  if (file.eof() && !file.bad()) return digest.Hex();
  LogUtils::LogError(fileName.string() + " cannot be read", false);
  return std::nullopt;
}

std::string MiscUtils::GetMd5Hash(std::string_view input) { return Digest("MD5").Add(input).Hex(); }
std::string MiscUtils::GetSha1Hash(std::string_view input) { return Digest("SHA1").Add(input).Hex(); }

std::string MiscUtils::AesEncrypt(std::string_view str, std::string_view key) {
  if (str.empty()) return "";
  const std::shared_ptr<OSSL_LIB_CTX> crypto = engine::CryptoContext::Hold();
  // The key's length picks the cipher: 16 bytes ask for AES-128-ECB, while 5 ask for AES-40-ECB,
  // which does not exist and leaves `cipher` null.
  const auto cipher =
      Own(EVP_CIPHER_fetch(crypto.get(), fmt::format("AES-{}-ECB", key.size() * CHAR_BIT).c_str(), nullptr),
          EVP_CIPHER_free);
  Require(cipher != nullptr, "an AES key has 16, 24 or 32 bytes");

  const auto context = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, hence the spare block. A text of 20 bytes gives a `body` of 16 and
  // a `tail` of 16; one of 16 bytes also grows to 32.
  std::string sealed(str.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int body = 0, tail = 0;
  Require(EVP_EncryptInit(context.get(), cipher.get(), In(key), nullptr) &&
              EVP_EncryptUpdate(context.get(), Out(sealed), &body, In(str), static_cast<int>(str.size())) &&
              EVP_EncryptFinal(context.get(), Out(sealed) + body, &tail),
          "the text cannot be encrypted");
  return EncodeBase64(sealed.substr(0, body + tail));
}

std::string MiscUtils::RSAEncrypt(std::string_view content) {
  const std::shared_ptr<OSSL_LIB_CTX> crypto = engine::CryptoContext::Hold();
  const auto key = PublicKey(crypto.get(), AppSettings::Current().rsaPublicKey);
  const auto context = Own(EVP_PKEY_CTX_new_from_pkey(crypto.get(), key.get(), nullptr), EVP_PKEY_CTX_free);
  // The result is as long as the modulus, so `sealed` is encoded whole. The padding takes at least
  // 11 bytes, which leaves 245 for `content` under a 256-byte key, and it is random, so equal
  // contents give different results.
  size_t size = EVP_PKEY_get_size(key.get());
  std::string sealed(size, '\0');
  Require(EVP_PKEY_encrypt_init(context.get()) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0 &&
              EVP_PKEY_encrypt(context.get(), Out(sealed), &size, In(content), content.size()) > 0,
          "the text is too long for the RSA key, or the key is bad");
  return EncodeBase64(sealed);
}
