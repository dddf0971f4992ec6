#include "protocol/base64.h"

#include <openssl/evp.h>

namespace protocol {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kWhiteSpace = " \t\r\n";

unsigned char* Raw(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string text((bytes.size() + 2) / 3 * 4, '\0');
  EVP_EncodeBlock(Raw(text), reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char c) { return kWhiteSpace.find(c) != std::string_view::npos; });

  // OpenSSL accepts padding anywhere and decodes it as zeros, so the shape is checked here.
  const size_t end = std::min(digits.find_first_not_of(kAlphabet), digits.size());
  const std::string_view padding = std::string_view(digits).substr(end);
  if (digits.size() % 4 != 0 || !std::string_view("==").starts_with(padding)) return std::nullopt;

  std::string bytes(digits.size() / 4 * 3, '\0');
  if (EVP_DecodeBlock(Raw(bytes), Raw(digits), static_cast<int>(digits.size())) < 0) return std::nullopt;
  bytes.resize(bytes.size() - padding.size());
  return bytes;
}

}  // namespace protocol
