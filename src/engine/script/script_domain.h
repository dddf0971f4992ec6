// A place for managed code (ECMA-335) to run in. The runtime starts with the first domain and stays.
//
// There is one call each way. Native code calls the static method Pelmora.Runtime.Receive of the proxy
// assembly, and the proxy calls its internal method Pelmora.Runtime.SendNative. Both take the name of an
// operation and its arguments. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <unordered_map>

#include "engine/script/script_value.h"

namespace engine {

/// The runtime is missing, or managed code threw. The message has the managed stack trace.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptDomain : public std::enable_shared_from_this<ScriptDomain> {
 public:
  /// Serves the proxy's calls. What it throws is thrown in the managed caller.
  using Server = std::function<ScriptValue(const std::string& operation, const ScriptValue::List&)>;

  static bool IsRuntimeStarted();

  ScriptDomain(const std::filesystem::path& proxyAssembly, Server server);
  ~ScriptDomain();

  ScriptValue Call(const std::string& operation, const ScriptValue::List& arguments);

 private:
  struct Runtime;
  std::unique_ptr<Runtime> runtime_;
};

class ScriptObject {
 public:
  ScriptObject(std::shared_ptr<ScriptDomain> domain, int id) : domain_(std::move(domain)), id_(id) {}
  ~ScriptObject();
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  ScriptDomain& domain() const { return *domain_; }
  int id() const { return id_; }

 private:
  std::shared_ptr<ScriptDomain> domain_;
  int id_;
};

}  // namespace engine
