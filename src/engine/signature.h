// Ed25519 signatures, for code that the game downloads. Keys travel as text: a private key in PEM, a
// public key as the Base64 of its 32 bytes, which fits on one line of a settings file.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct SigningKeys {
  std::string privateKey;
  std::string publicKey;
};

SigningKeys MakeSigningKeys();
/// Both throw `std::invalid_argument` for what is no Ed25519 private key.
std::string PublicKeyOf(const std::string& privateKey);
std::string Sign(const std::string& privateKey, std::string_view message);

/// What is signed to bind `bytes` to the one version of the resources that they were made for, so that they
/// cannot be served again with another.
std::string ForVersion(std::string_view version, std::string_view bytes);

bool IsPublicKey(const std::string& publicKey);
/// False for anything but a signature of `message` by the key's owner.
bool Verify(const std::string& publicKey, std::string_view message, std::string_view signature);

}  // namespace engine
