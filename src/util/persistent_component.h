// Services that are components: each lives on an object of its own at the top of the scene, above all pages.
#pragma once

#include <string>

#include "engine/prelude.h"

/// The one `T`, on an object called `objectName`. It is made on first use, and again should it be destroyed.
/// `init` runs then, and may already ask for it.
template <class T>
T& PersistentComponent(const char* objectName, void (T::*init)() = nullptr) {
  struct Slot {
    Ref<T> instance;
  };
  Ref<T>& instance = Shared<Slot>().instance;
  if (!instance) {
    instance = SceneObject::Create(objectName)->Add<T>();
    if (init) (instance.get()->*init)();
  }
  return *instance;
}
