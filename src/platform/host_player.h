// The agent of the host's player class, which knows the current activity.
#pragma once

#include "platform/host_classes.h"
#include "platform/java_class_static_agent.h"

class HostPlayer : public JavaClassStaticAgent<HostPlayer> {
 public:
  /// Empty when it cannot be read.
  static engine::HostObject CurrentActivity() {
    return Singleton().GetStatic<engine::HostObject>("currentActivity");
  }
  static engine::HostObject CurrentContext() { return CurrentActivity(); }

  std::string mJavaClassName() const override { return host_class::kPlayer; }
};
