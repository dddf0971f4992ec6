// The base of the components that call the host and hear its answers.
//
//   class NativeMarketTools : public Bridge<NativeMarketTools> {
//    public:
//     static constexpr const char* kName = "NativeMarketTools";
//     void Init() { nbObj_ = GetHostInstance(host_class::InApp(".MarketTool")); }
//   };
#pragma once

#include <string>

#include "engine/device/host_bridge.h"
#include "util/host_classes.h"
#include "util/persistent_component.h"

/// `T::kName` is the class name of `T`. Its scene object bears that name, to which the host sends its
/// answers.
template <class T>
class Bridge : public Component, public engine::HostListener {
 public:
  static T& Instance() { return PersistentComponent<T>(T::kName, &Bridge::OnFirstUse); }

 protected:
  /// The place to `Listen`, and to run `Init` for a bridge that binds itself.
  virtual void OnFirstUse() {}

  /// The one object of a host class, which is told where to send its answers.
  engine::HostObject GetHostInstance(const std::string& className) const {
    return engine::HostClass(className).CallStatic<engine::HostObject>("GetInstance", object().name());
  }
};
