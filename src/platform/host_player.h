// The agent of the host's player class, which knows the current activity.
#pragma once

#include <string>

#include "platform/java_class_static_agent.h"
#include "util/host_classes.h"

class HostPlayer : public JavaClassStaticAgent<HostPlayer> {
 public:
  /// Empty when it cannot be read.
  static engine::HostObject CurrentActivity() {
    return Singleton().GetStatic<engine::HostObject>("currentActivity");
  }
  static engine::HostObject CurrentContext() { return CurrentActivity(); }
  /// The device's ids that the activity tells; empty when it cannot.
  static std::string GetDeviceIMEI_IDFA();
  static std::string GetAndroidId();

  std::string mJavaClassName() const override { return host_class::kPlayer; }
};
