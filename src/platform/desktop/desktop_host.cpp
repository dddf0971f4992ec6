/*
 * Answers the bridge's calls to a phone host by finding a handler under the call's class and
 * member. `Install` fills one host through the Serve functions, then hands it to `HostBridge`, so
 * the bridge gets a host that is already complete. `Invoke` prefers a scripted handler to the
 * usual one, and in a headless run it first records the call for `CallsTo`.
 */
#include "platform/desktop/desktop_host.h"

#include "engine/engine.h"
#include "platform/desktop/desktop_kits.h"
#include "platform/desktop/desktop_tools.h"

using engine::HostCall, engine::HostValue;

DesktopHost& DesktopHost::Install() {
  struct Installed {
    Installed() {
      ServeDesktopTools(*host);
      ServeDeviceTools(*host);
      ServeAdKits(*host);
      ServeSignInKits(*host);
      ServePaymentKits(*host);
      ServeShareKits(*host);
      engine::HostBridge::Install(host);
    }
    const std::shared_ptr<DesktopHost> host = std::make_shared<DesktopHost>();
  };
  return *engine::Shared<Installed>().host;
}

void DesktopHost::Serve(const std::string& className, const std::string& member, Handler handler) {
  classes_[className][member].usual = std::move(handler);
}

void DesktopHost::ServeValue(const std::string& className, const std::string& member, HostValue result) {
  Serve(className, member, [result = std::move(result)](const HostCall&) { return result; });
}

void DesktopHost::ScriptNext(const std::string& className, const std::string& member, Handler handler) {
  classes_[className][member].scripted.push_back(std::move(handler));
}

std::vector<HostCall> DesktopHost::CallsTo(const std::string& member) const {
  std::vector<HostCall> found;
  std::ranges::copy_if(calls_, std::back_inserter(found),
                       [&](const HostCall& call) { return call.member == member; });
  return found;
}

HostValue DesktopHost::Invoke(const HostCall& call) {
  if (engine::Engine::Current().headless()) calls_.push_back(call);
  Handler handler;
  // `find` keeps a question about a missing class from adding that class, which would make
  // `HasClass` true.
  if (const auto members = classes_.find(call.className); members != classes_.end()) {
    Member& member = members->second[call.member];
    // The handler is copied out before its script entry is erased, so it stays valid while it runs
    // and is spent even if it throws. With two scripted, calls 1 and 2 take them in order and call
    // 3 gets the usual one.
    handler = member.scripted.empty() ? member.usual : member.scripted.front();
    if (!member.scripted.empty()) member.scripted.erase(member.scripted.begin());
  }
  if (!handler) throw engine::HostError("the host has no " + call.className + "." + call.member);
  return handler(call);
}
