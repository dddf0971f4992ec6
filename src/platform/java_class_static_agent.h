// The base of agents for host classes that are used only through their static members.
#pragma once

#include <string>

#include <fmt/format.h>

#include "engine/device/host_bridge.h"
#include "engine/log.h"
#include "engine/shared.h"

/// `T` is the concrete agent. No failure of the host escapes: it is logged, and the result is the default.
template <class T>
class JavaClassStaticAgent {
 public:
  static T& Singleton() { return engine::Shared<T>(); }

  virtual ~JavaClassStaticAgent() = default;
  virtual std::string mJavaClassName() const = 0;

  template <class ReturnType = void, class... Args>
  ReturnType CallStatic(const std::string& methodName, Args... args) const {
    try {
      return engine::HostClass(mJavaClassName()).CallStatic<ReturnType>(methodName, std::move(args)...);
    } catch (const std::exception&) {
      if constexpr (std::is_void_v<ReturnType>) {
        engine::LogCurrentException(mJavaClassName() + "." + methodName);
      } else {
        engine::LogError(
            fmt::format("Could not call class method {} of class {}", methodName, mJavaClassName()));
      }
      return ReturnType();
    }
  }

  template <class ReturnType>
  ReturnType GetStatic(const std::string& fieldName) const {
    try {
      return engine::HostClass(mJavaClassName()).GetStatic<ReturnType>(fieldName);
    } catch (const std::exception& error) {
      engine::LogError(fmt::format("Could not get class field {} of class {}", fieldName, mJavaClassName()));
      engine::LogError(error.what());
      return ReturnType();
    }
  }
};
