/*
 * Keeps a table of values indexed by process-wide keys, each made by the first `Get` that misses
 * it.
 */
#include "engine/shared.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {

std::atomic<SharedStorage*> current = nullptr;

}  // namespace

SharedStorage::SharedStorage() {
  if (current) throw std::logic_error("only one engine can run at a time");
  current = this;
}

SharedStorage::~SharedStorage() {
  // A destructor may join a thread that still asks for values, so each one runs outside the lock.
  for (std::unique_lock lock(mutex_); !creationOrder_.empty(); lock.lock()) {
    std::shared_ptr<void> newest = std::move(values_[creationOrder_.back()]);
    creationOrder_.pop_back();
    lock.unlock();
    newest.reset();
  }
  // Cleared last, because a destructor run by the loop may still call `Get`.
  current = nullptr;
}

size_t SharedStorage::NewKey() {
  static std::atomic<size_t> next = 0;
  return next++;
}

void* SharedStorage::Get(size_t key, Factory create) {
  SharedStorage* self = current;
  if (!self) throw std::logic_error("no engine is running");
  if (void* value = self->Find(key)) return value;

  const std::scoped_lock creating(self->creationMutex_);
  // Another thread may have made the value while this one waited.
  if (void* value = self->Find(key)) return value;
  // Runs without `mutex_`, so a constructor may itself call `Get`. What it asks for is listed
  // first and therefore outlives it.
  const std::shared_ptr<void> value = create();
  const std::scoped_lock lock(self->mutex_);
  self->values_[key] = value;
  self->creationOrder_.push_back(key);
  return value.get();
}

void* SharedStorage::Find(size_t key) {
  const std::scoped_lock lock(mutex_);
  // A new storage starts empty while keys keep counting up.
  if (key >= values_.size()) values_.resize(key + 1);
  return values_[key].get();
}

}  // namespace engine
