#include "engine/storage/protected_store.h"

#include <map>

#include "engine/device/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage/keyring.h"
#include "engine/storage/sealed_files.h"

namespace engine {
namespace {

// A file, even one that holds the empty secret, was written while the keyring was away. So it is the newer
// of the two, and goes only when the keyring has taken a newer secret still.
struct Secrets {
  Secrets() {
    // With the id, a data folder that was wiped starts afresh.
    if (!Engine::Current().headless()) {
      keyring.emplace(std::filesystem::weakly_canonical(folder).string() + "#" + Device::UniqueId());
    }
  }

  const std::filesystem::path folder = Engine::Current().dataFolder();
  SealedFiles files{folder / "protected"};
  std::optional<Keyring> keyring;
  std::map<std::string, std::string> known;
};

}  // namespace

std::string ProtectedStore::Get(const std::string& key) {
  Secrets& secrets = Shared<Secrets>();
  if (const auto known = secrets.known.find(key); known != secrets.known.end()) return known->second;
  std::optional<std::string> secret = secrets.files.Read(key);
  if (!secret && secrets.keyring) secret = secrets.keyring->Read(key);
  return secrets.known[key] = secret.value_or("");
}

void ProtectedStore::Set(const std::string& key, const std::string& secret) {
  Secrets& secrets = Shared<Secrets>();
  if (!secret.empty() && Get(key) == secret) return;
  secrets.known[key] = secret;
  Guarded("the protected store", [&] {
    if (secrets.keyring && secrets.keyring->Write(key, secret)) {
      secrets.files.Remove(key);
    } else {
      secrets.files.Write(key, secret);
    }
  });
}

}  // namespace engine
