// The bridge to the host that the game runs inside. Calls go out by class, method and typed arguments;
// answers come back by object name, method and text.
//
//   const bool exists = HostClass(name).CallStatic<bool>("FileExist", path);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/callback.h"

namespace engine {

/// The host lacks a class, a method or an object, or its method failed.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A handle to an object of the host, or to none.
struct HostObject {
  explicit operator bool() const { return !className.empty(); }
  bool operator==(const HostObject&) const = default;

  template <class Result = void, class... Args>
  Result Call(std::string method, Args... args) const;

  std::string className;
  int id = 0;  ///< The host's own business.
};

/// `std::monostate` is the host's null, and the result of a method that has none.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string,
                               std::vector<int32_t>, std::vector<int64_t>, std::vector<uint8_t>, HostObject>;

struct HostCall {
  enum class Kind : uint8_t { Static, Instance, Constructor, StaticField };

  /// The argument at `index`; throws `HostError` when it is missing or of another type.
  template <class T>
  const T& Arg(size_t index) const {
    const T* value = index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
    if (!value) throw HostError(className + " has no " + member + " for these arguments");
    return *value;
  }

  Kind kind = Kind::Static;
  std::string className;
  std::string member;  ///< The method or field; `kConstructor` for a constructor.
  std::vector<HostValue> args;
  int objectId = 0;

  static constexpr const char* kConstructor = "<init>";
};

/// The other side of the bridge.
class Host {
 public:
  virtual ~Host() = default;
  virtual bool HasClass(const std::string& className) const = 0;
  virtual HostValue Invoke(const HostCall& call) = 0;
};

class HostBridge {
 public:
  /// Until there is a host, every class is missing.
  static void Install(std::shared_ptr<Host> host);
  static bool HasClass(const std::string& className);

  /// Null reads as the default `Result`; a result of another type throws `HostError`.
  template <class Result>
  static Result Invoke(const HostCall& call) {
    [[maybe_unused]] HostValue value = InvokeHost(call);
    if constexpr (!std::is_void_v<Result>) {
      if (std::holds_alternative<std::monostate>(value)) return Result();
      if (Result* result = std::get_if<Result>(&value)) return std::move(*result);
      throw HostError(call.className + "." + call.member + " gives another type");
    }
  }

  /// For the host, from any thread. On a later frame it reaches the `HostListener`s of the shown scene object
  /// of that name; if there are none, it is dropped.
  static void Answer(std::string objectName, std::string method, std::string text = "");

 private:
  static HostValue InvokeHost(const HostCall& call);
};

/// A handle to a class of the host.
class HostClass {
 public:
  /// Throws `HostError` when the host lacks it.
  explicit HostClass(std::string name);

  template <class Result = void, class... Args>
  Result CallStatic(std::string method, Args... args) const {
    return HostBridge::Invoke<Result>(
        {HostCall::Kind::Static, name_, std::move(method), {HostValue(std::move(args))...}});
  }
  template <class Result>
  Result GetStatic(std::string field) const {
    return HostBridge::Invoke<Result>({HostCall::Kind::StaticField, name_, std::move(field)});
  }
  HostObject New() const {
    return HostBridge::Invoke<HostObject>({HostCall::Kind::Constructor, name_, HostCall::kConstructor});
  }

 private:
  std::string name_;
};

template <class Result, class... Args>
Result HostObject::Call(std::string method, Args... args) const {
  return HostBridge::Invoke<Result>(
      {HostCall::Kind::Instance, className, std::move(method), {HostValue(std::move(args))...}, id});
}

/// A second base for a component that hears the host's answers.
class HostListener {
 public:
  using Handler = Callback<const std::string&>;

  void Listen(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }

 protected:
  ~HostListener() = default;

 private:
  friend class HostBridge;
  std::map<std::string, Handler> handlers_;
};

}  // namespace engine
