// Chains of focus listeners that know which method each one calls, so that a method can be listed only once.
#pragma once

#include <any>
#include <vector>

#include "engine/prelude.h"

class DelegateManager;

namespace CustomDelegates {

class OnApplicationFocusListener {
 public:
  void operator()(bool hasFocus) const {
    for (const Listener& listener : std::vector(listeners_)) listener.call(hasFocus);
  }

 private:
  friend class ::DelegateManager;
  struct Listener {
    std::any method;
    Callback<bool> call;
  };
  std::vector<Listener> listeners_;
};

}  // namespace CustomDelegates

class DelegateManager {
 public:
  /// Appends `method` of `owner`. `deleteExit` first removes the listeners that call the same method, on
  /// whatever object.
  template <class Owner, class Method>
  static void AddDelegate(CustomDelegates::OnApplicationFocusListener& target, Owner* owner, Method method,
                          bool deleteExit) {
    std::erase_if(target.listeners_, [&](const auto& listener) {
      const Method* known = std::any_cast<Method>(&listener.method);
      return !listener.call || (deleteExit && known && *known == method);
    });
    target.listeners_.push_back({method, Bind(owner, method)});
  }
};
