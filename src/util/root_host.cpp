/*
 * Keeps the chosen root host in shared state and falls back to a persistent plain component while
 * that reference is empty.
 */
#include "util/root_host.h"

#include "util/persistent_component.h"

namespace {

class PlainHost : public Component {};

struct Chosen {
  Ref<Component> host;
};

}  // namespace

Component& RootHost() {
  const Ref<Component>& host = Shared<Chosen>().host;
  return host ? *host : PersistentComponent<PlainHost>("RootHost");
}

void SetRootHost(Ref<Component> host) { Shared<Chosen>().host = host; }
