/*
 * Finds screens through the node manager, by name or by type, to close, open or lighten them.
 */
#include "puzzle/play/play_screens.h"

#include "framework/node_manager.h"
#include "world/level_node.h"

void ClosePlayScreens(const Node* kept) {
  for (const char* name : {"GameNormal", "GameSpecial", "Teach1", "Teach2", "Teach3", "Teach4"}) {
    // When `kept` is null, a name without a node equals it and is skipped.
    if (NodeManager::GetNode(name).get() != kept) NodeManager::CloseNode(name);
  }
}

void OpenLevelScreen() { NodeManager::OpenFloatNode<LevelNode>(); }

void HideLevelPages() {
  if (const Ref<LevelNode> screen = NodeManager::GetNode<LevelNode>()) screen->LetGoOfPages();
}
