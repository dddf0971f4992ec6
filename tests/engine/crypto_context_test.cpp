#include "engine/crypto_context.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <sanitizer/allocator_interface.h>

#include "engine/secure_random.h"
#include "engine/signature.h"
#include "engine/storage/sealed_files.h"

namespace engine {
namespace {

// Each test runs in a process of its own, so the cryptography library has fetched nothing before this one.
TEST(CryptoContext, WhatTheCryptographyFetchedGoesOnceNothingUsesIt) {
  const std::filesystem::path folder = testing::TempDir() + "/crypto_context_sealed";
  std::filesystem::remove_all(folder);
  // What the library sets up once a run, whoever asks first: its settings, its texts of errors.
  OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  {
    const SealedFiles files(folder);
    files.Write("secret", "open sesame");
    EXPECT_EQ(files.Read("secret"), "open sesame");
    const SigningKeys keys = MakeSigningKeys();
    EXPECT_EQ(PublicKeyOf(keys.privateKey), keys.publicKey);
    EXPECT_TRUE(Verify(keys.publicKey, "a message", Sign(keys.privateKey, "a message")));
    EXPECT_FALSE(Verify(keys.publicKey, "another", Sign(keys.privateKey, "a message")));
    EXPECT_EQ(NewGuid().size(), 36u);
  }
  // Some 150 bytes. Fetched through the library's default context, the algorithms' tables stayed for the
  // run: some 260 KiB.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - before, 16u << 10);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
