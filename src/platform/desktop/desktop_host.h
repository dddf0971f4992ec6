// The desktop's stand-in for the phone host: one dispatcher, by class and member. The game holds no branch
// for it. Each of the files beside this one serves a few classes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/device/host_bridge.h"

class DesktopHost : public engine::Host {
 public:
  /// Gives the call's result, or `{}` for none. Later answers go through `HostBridge::Answer`.
  using Handler = std::function<engine::HostValue(const engine::HostCall&)>;

  /// Makes it the running engine's host, if it is not already. Call it before any bridge is used.
  static DesktopHost& Install();

  /// From now on `handler` answers for that method, field or constructor.
  void Serve(const std::string& className, const std::string& member, Handler handler);
  /// The same for a member that always gives `result`.
  void ServeValue(const std::string& className, const std::string& member, engine::HostValue result = {});

  // For tests.

  /// `handler` answers one call in place of the usual one. Several take their turns.
  void ScriptNext(const std::string& className, const std::string& member, Handler handler);
  /// Makes a class missing.
  void Withdraw(const std::string& className) { classes_.erase(className); }
  /// What was asked of `member`, oldest first. Only a headless run keeps the record: it would hold secrets.
  std::vector<engine::HostCall> CallsTo(const std::string& member) const;
  /// Empties that record.
  void ForgetCalls() { calls_ = {}; }

  bool HasClass(const std::string& className) const override { return classes_.contains(className); }
  engine::HostValue Invoke(const engine::HostCall& call) override;

 private:
  struct Member {
    Handler usual;
    /// Oldest first. Most members never have one: a vector that is empty holds no block of the heap.
    std::vector<Handler> scripted;
  };

  std::map<std::string, std::map<std::string, Member>> classes_;
  std::vector<engine::HostCall> calls_;
};
