// Singletons and class-wide state. The running engine owns them, so an app can stop and start in one process.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Holds at most one value of each type, and destroys them newest first. There is one at a time.
class SharedStorage {
 public:
  using Factory = std::shared_ptr<void> (*)();

  SharedStorage();
  ~SharedStorage();
  SharedStorage(const SharedStorage&) = delete;
  SharedStorage& operator=(const SharedStorage&) = delete;

  static size_t NewKey();
  static void* Get(size_t key, Factory create);

 private:
  void* Find(size_t key);

  /// Held while a constructor runs, which may log. A log listener that asks for an existing value must not
  /// wait for it, so the table has a lock of its own.
  std::recursive_mutex creationMutex_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<void>> values_;
  std::vector<size_t> creationOrder_;
};

/// The running engine's one `T`, made on first use. Any thread may ask, but only the main thread may be
/// the first to ask for a `Tracked` type. A class with a private constructor befriends this function.
template <class T>
T& Shared() {
  static const size_t key = SharedStorage::NewKey();
  return *static_cast<T*>(SharedStorage::Get(key, [] { return std::shared_ptr<void>(new T()); }));
}

}  // namespace engine
