#include "engine/library.h"

#include <stdexcept>

#include <dlfcn.h>

namespace engine {

Library::~Library() {
  if (handle_) dlclose(handle_);
}

bool Library::Load() {
  std::call_once(loading_, [this] {
    handle_ = dlopen(file_, flags_);
    if (!handle_) failure_ = dlerror();
  });
  return handle_ != nullptr;
}

void* Library::Find(const char* symbol) {
  if (!Load()) throw std::runtime_error("cannot load " + std::string(file_) + ": " + failure_);
  void* address = dlsym(handle_, symbol);
  if (!address) throw std::runtime_error(std::string(file_) + " lacks " + symbol);
  return address;
}

}  // namespace engine
