/*
 * Opens a shared library on demand and looks up its symbols, with the handle and the failure text
 * guarded by one mutex. The functions ending in Locked expect the caller to hold it, since it
 * cannot be locked twice.
 */
#include "engine/library.h"

#include <stdexcept>
#include <utility>

#include <dlfcn.h>

namespace engine {

Library::~Library() {
  if (handle_) dlclose(handle_);
}

bool Library::Load() {
  const std::scoped_lock lock(mutex_);
  return LoadLocked();
}

bool Library::LoadLocked() {
  // One that cannot be loaded is not tried again.
  if (handle_ || !failure_.empty()) return handle_ != nullptr;
  handle_ = dlopen(file_, flags_);
  if (!handle_) {
    failure_ = dlerror();
    return false;
  }
  loadings_.fetch_add(1, std::memory_order_release);
  return true;
}

void Library::LetGo() {
  const std::scoped_lock lock(mutex_);
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

void* Library::Find(const char* symbol) {
  const std::scoped_lock lock(mutex_);
  return FindLocked(symbol);
}

void* Library::FindLocked(const char* symbol) {
  if (!LoadLocked()) throw std::runtime_error("cannot load " + std::string(file_) + ": " + failure_);
  void* address = dlsym(handle_, symbol);
  if (!address) throw std::runtime_error(std::string(file_) + " lacks " + symbol);
  return address;
}

void* Library::FindAgain(Found& found, const char* symbol) {
  const std::scoped_lock lock(mutex_);
  void* address = FindLocked(symbol);
  // The address goes in before the loading number, which is stored with release: a reader without
  // the lock that sees a matching number also sees its address. Numbers start at 1, so a fresh
  // Found, at 0, never matches.
  found.address.store(address, std::memory_order_relaxed);
  found.loading.store(loadings_.load(std::memory_order_relaxed), std::memory_order_release);
  return address;
}

}  // namespace engine
