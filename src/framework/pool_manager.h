// The object pools, by name.
#pragma once

#include "framework/pool_entity.h"

namespace ThirdParty::REVOviduruvo::Manager::PoolManager {

class PoolManager {
 public:
  /// The pool of that name, on a new object if there is none. Empty when it is not a `T`.
  template <std::derived_from<PoolEntity> T = PoolEntity>
  static Ref<T> CreatePoolEntity(const std::string& name, const Ref<SceneObject>& parent = nullptr) {
    const Ref<PoolEntity> pool = poolList()[name];
    return pool ? pool.As<T>() : CreatePoolEntity<T>(SceneObject::Create(name, parent));
  }
  /// The same by the object's name; a new pool is added to that object.
  template <std::derived_from<PoolEntity> T = PoolEntity>
  static Ref<T> CreatePoolEntity(const Ref<SceneObject>& object) {
    if (!poolList()[object->name()]) poolList()[object->name()] = object->Add<T>();
    return poolList()[object->name()].As<T>();
  }

  /// With its object and its units, at once.
  static void DestroyPool(const std::string& name);
  static void Clear();

 private:
  static std::map<std::string, Ref<PoolEntity>>& poolList();
};

}  // namespace ThirdParty::REVOviduruvo::Manager::PoolManager
