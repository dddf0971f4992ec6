#include "engine/storage/keyring.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <libsecret/secret.h>

namespace engine {
namespace {

/// A locked keyring waits for its password, and the game must not stand still for that.
constexpr std::chrono::seconds kPatience(2);

const SecretSchema kSchema = {
    "org.pelmora.Secret",
    SECRET_SCHEMA_NONE,
    {{"owner", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// What an entry is found by. The table holds the strings and does not copy them.
std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> Attributes(const std::string& owner,
                                                                      const std::string& key) {
  std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> attributes(
      g_hash_table_new(g_str_hash, g_str_equal), g_hash_table_unref);
  g_hash_table_insert(attributes.get(), const_cast<char*>("owner"), const_cast<char*>(owner.c_str()));
  g_hash_table_insert(attributes.get(), const_cast<char*>("key"), const_cast<char*>(key.c_str()));
  return attributes;
}

/// Runs `call(cancellable, error)`; true when it ended in time and without an error.
template <class Call>
bool Attempt(Call call) {
  const std::unique_ptr<GCancellable, decltype(&g_object_unref)> cancellable(g_cancellable_new(),
                                                                             g_object_unref);
  const std::jthread watchdog([&](const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, kPatience, [] { return false; });
    if (!stop.stop_requested()) g_cancellable_cancel(cancellable.get());
  });
  GError* error = nullptr;
  call(cancellable.get(), &error);
  const bool succeeded = error == nullptr && !g_cancellable_is_cancelled(cancellable.get());
  g_clear_error(&error);
  return succeeded;
}

}  // namespace

std::optional<std::string> Keyring::Read(const std::string& key) {
  std::optional<std::string> secret;
  answers_ = answers_ && Attempt([&](GCancellable* cancellable, GError** error) {
               char* found =
                   secret_password_lookupv_sync(&kSchema, Attributes(owner_, key).get(), cancellable, error);
               if (found) secret = found;
               secret_password_free(found);
             });
  return secret;
}

bool Keyring::Write(const std::string& key, const std::string& secret) {
  answers_ =
      answers_ && Attempt([&](GCancellable* cancellable, GError** error) {
        if (secret.empty()) {
          secret_password_clearv_sync(&kSchema, Attributes(owner_, key).get(), cancellable, error);
        } else {
          secret_password_storev_sync(&kSchema, Attributes(owner_, key).get(), SECRET_COLLECTION_DEFAULT,
                                      "Pelmora", secret.c_str(), cancellable, error);
        }
      });
  // Clearing passes over a locked entry without a word.
  if (secret.empty() && Read(key)) return false;
  return answers_;
}

}  // namespace engine
