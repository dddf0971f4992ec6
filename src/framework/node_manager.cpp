/*
 * Keeps the current node and the history in one shared record, but looks up all other nodes by
 * walking the scene, so sibling order is the stacking order. `OpenNode` reuses or builds a node,
 * raises it and opens it; the node becomes current only after its enter animation, or at once when
 * that is skipped. `Forget` is the way back: the role passes to the topmost open node that is
 * left.
 */
#include "framework/node_manager.h"

#include "framework/page_manager.h"
#include "framework/template_loader.h"

namespace {

struct Nodes {
  Ref<Node> current;
  std::vector<Ref<Node>> history;
};

/// Nodes lie directly under a page or under the page manager, so the search need not enter them.
void CollectNodes(const SceneObject& holder, bool includeInactive, std::vector<Ref<Node>>& found) {
  for (const Ref<SceneObject>& child : holder.children()) {
    if (!includeInactive && !child->activeSelf()) continue;
    if (const Ref<Node> node = child->Get<Node>()) found.push_back(node);
    if (child->Get<Page>()) CollectNodes(*child, includeInactive, found);
  }
}

/// Bottom first.
std::vector<Ref<Node>> AllNodes(bool includeInactive) {
  std::vector<Ref<Node>> found;
  if (const Ref<PageManager> manager = PageManager::Instance())
    CollectNodes(manager->object(), includeInactive, found);
  return found;
}

Ref<Node> FromTop(int depth, bool includeInactive, bool isContainSelf) {
  const std::vector<Ref<Node>> nodes = AllNodes(includeInactive);
  // Signed arithmetic, so that too few nodes give a negative index and an empty result. With three
  // nodes, depth 0 gives index 2; with one node, depth 1 gives -1.
  ptrdiff_t index = std::ssize(nodes) - 1 - depth;
  if (index >= 0 && !isContainSelf && nodes[index] == NodeManager::currentNode()) --index;
  return index >= 0 ? nodes[index] : nullptr;
}

}  // namespace

Ref<Node>& NodeManager::currentNode() { return Shared<Nodes>().current; }
const std::vector<Ref<Node>>& NodeManager::nodeHistory() { return Shared<Nodes>().history; }
void NodeManager::ClearNodeHistory() { Shared<Nodes>().history.clear(); }

Ref<Node> NodeManager::OpenNode(const std::string& nodePath, const OpenOptions& options) {
  const Ref<Node> node = CreateNode(nodePath, options.directoryPath);
  if (!node) return nullptr;
  // Opening a visible node again in the middle of its switch animation changes nothing, so the
  // animation does not start over.
  if (node->animationMian && node->animationMian->isSwitchAnimPlaying && node->object().activeSelf())
    return node;

  node->object().SetAsLastSibling();
  node->Open();
  // `Open` may run code that closes, hides or destroys the node, and such a node must not become
  // current.
  if (!node || node->isClosing() || !node->object().activeInScene()) return node;

  // Captured by value, because the animation may finish after this call has returned and `options`
  // may refer to a temporary.
  const Action makeCurrent = Bind(node, [node, options] { CloseLastNodeAndRefreshData(node, options); });
  if (options.isAutoPlayEnter) {
    node->PlayAnimation(true, makeCurrent);
  } else {
    makeCurrent();
  }
  return node;
}

Ref<Node> NodeManager::CreateNode(const std::string& nodePath, const std::string& directoryPath) {
  if (nodePath.empty()) return nullptr;
  // One that is on its way out cannot be called back, so it goes now and makes room.
  if (const Ref<Node> leaving = GetNode(nodePath); leaving && leaving->isClosing()) leaving->CloseNode();
  // A reused node skips all that follows, so it keeps the sprites and paths it was built with,
  // even if `directoryPath` differs now.
  if (const Ref<Node> existing = GetNode(nodePath)) return existing;

  const Ref<Page> page = PageManager::Instance() ? PageManager::Instance()->CurrentPage() : nullptr;
  if (!page) {
    engine::LogError(fmt::format("{} cannot open: there is no page to hold it", nodePath));
    return nullptr;
  }
  auto [tree, sprites] = ScreenTemplate::Load(directoryPath + "/" + nodePath);
  if (!tree) return nullptr;
  const Ref<Node> node = tree->Get<Node>();
  if (!node) {
    engine::LogError("找不到预制体上包含的Node组件: " + tree->name());
    return nullptr;
  }
  // Set before the tree enters the scene and before `Init`, so that code run by either can already
  // use them.
  node->SetSpriteAB(sprites);
  node->NodePath = nodePath;
  node->DirectoryPath = directoryPath;
  FrameworkNecessaryUtils::AttachAndReset(*engine::AddToScene(std::move(tree), page->object()),
                                          page->object());
  node->Init();
  return node;
}

void NodeManager::CloseLastNodeAndRefreshData(const Ref<Node>& node, const OpenOptions& options) {
  // The node may have begun to close during its enter animation; making it current would break the
  // promise of `currentNode()`.
  if (node->isClosing()) return;
  // A copy, since `Forget` may change `currentNode()` while the previous node closes.
  const Ref<Node> previous = currentNode();
  if (options.isCloseLastNode && previous && previous != node) previous->Close(false);
  if (!node) return;
  std::erase(Shared<Nodes>().history, nullptr);
  if (options.isAddToRecord) Shared<Nodes>().history.push_back(node);
  currentNode() = node;
}

void NodeManager::Forget(const Node& node) {
  auto& [current, history] = Shared<Nodes>();
  if (!history.empty() && history.back().get() == &node) history.pop_back();
  // An empty `current` falls through as well, so a vacant role is filled whichever node closes.
  if (current && current.get() != &node) return;
  current = nullptr;
  // Nodes come bottom first and the last match wins: of A, B and C, with C closing, B is chosen.
  // The closing node must already report `isClosing()`, or it could be picked again.
  for (const Ref<Node>& other : AllNodes(/*includeInactive=*/false)) {
    if (!other->isClosing()) current = other;
  }
}

Ref<Node> NodeManager::GetNode(const std::string& nodeName) {
  // Drops what precedes the first comma: `x,ui/Bag` leaves `ui/Bag`. Without a comma, `npos + 1`
  // wraps to 0 and the whole string is kept.
  const std::string name = NameInPath(nodeName.substr(nodeName.find(',') + 1));
  for (const Ref<Node>& node : AllNodes(/*includeInactive=*/true)) {
    if (node->object().name() == name) return node;
  }
  return nullptr;
}

Ref<Node> NodeManager::GetLastNode(bool includeInactive, bool isContainSelf) {
  return FromTop(0, includeInactive, isContainSelf);
}

Ref<Node> NodeManager::GetLastButOneNode(bool includeInactive, bool isContainSelf) {
  return FromTop(1, includeInactive, isContainSelf);
}

void NodeManager::CloseNode(const std::string& nodeName, bool isActiveClose) {
  if (const Ref<Node> node = GetNode(nodeName)) node->Close(isActiveClose);
}

void NodeManager::DontDestroyAtChangePage(Node& node) {
  node.object().SetParent(PageManager::Instance()->object());
}
