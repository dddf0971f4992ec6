// A second base for a component of which there is one.
#pragma once

#include "engine/prelude.h"
#include "engine/scene/scene.h"
#include "framework/class_name.h"
#include "util/constant_utils.h"

namespace Singletons {

template <class T>
class SingletonBehaviour {
 public:
  /// The one in the scene, or a new one on an object of its own. Empty once the app is closing.
  static Ref<T> Instance() {
    if (!Constant::AppAlive()) return nullptr;
    Ref<T>& instance = Shared<Ref<T>>();
    if (!instance) instance = engine::Scene::Current().root().GetInChildren<T>();
    if (!instance) instance = SceneObject::Create(ClassName<T>())->template Add<T>();
    return instance;
  }
  static void SetInstance(Ref<T> instance) { Shared<Ref<T>>() = instance; }
};

}  // namespace Singletons
