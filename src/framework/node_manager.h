// Opens, finds and closes nodes, and knows the current one: the screen that hears generic replies.
#pragma once

#include <string>
#include <vector>

#include "framework/class_name.h"
#include "framework/node.h"

struct OpenOptions {
  static constexpr const char* kDefaultDirectory = "UIResources/Node";

  bool isAutoPlayEnter = true;
  /// Destroys the node that is current when this one has finished entering.
  bool isCloseLastNode = false;
  bool isAddToRecord = true;
  std::string directoryPath = kDefaultDirectory;
};

class NodeManager {
 public:
  /// Brings the node to the top and opens it, building it first unless it exists. Empty when it has no
  /// template.
  static Ref<Node> OpenNode(const std::string& nodePath, const OpenOptions& options = {});
  template <class T>
  static Ref<T> OpenNode(const OpenOptions& options = {}) {
    return OpenNode(ClassName<T>(), options).template As<T>();
  }

  /// The same, but it stays out of the history.
  static Ref<Node> OpenFloatNode(const std::string& nodePath,
                                 const std::string& directoryPath = OpenOptions::kDefaultDirectory) {
    return OpenNode(nodePath, {.isAddToRecord = false, .directoryPath = directoryPath});
  }
  template <class T>
  static Ref<T> OpenFloatNode(const std::string& directoryPath = OpenOptions::kDefaultDirectory) {
    return OpenFloatNode(ClassName<T>(), directoryPath).template As<T>();
  }

  /// Finds hidden and closing nodes too.
  static Ref<Node> GetNode(const std::string& nodeName);
  template <class T>
  static Ref<T> GetNode() {
    return GetNode(ClassName<T>()).template As<T>();
  }
  /// Unless `isContainSelf`, the current node is passed over for the one below it.
  static Ref<Node> GetLastNode(bool includeInactive = true, bool isContainSelf = true);
  static Ref<Node> GetLastButOneNode(bool includeInactive = true, bool isContainSelf = true);

  static void CloseNode(const std::string& nodeName, bool isActiveClose = true);
  template <class T>
  static void CloseNode(bool isActiveClose = true) {
    CloseNode(ClassName<T>(), isActiveClose);
  }

  /// Takes the node out of its page, so that it outlives it.
  static void DontDestroyAtChangePage(Node& node);

  /// Never a node that is closing.
  static Ref<Node>& currentNode();
  /// Oldest first. Nothing navigates by it.
  static const std::vector<Ref<Node>>& nodeHistory();
  static void ClearNodeHistory();
  /// For a node that begins to close.
  static void Forget(const Node& node);

 private:
  static Ref<Node> CreateNode(const std::string& nodePath, const std::string& directoryPath);
  static void CloseLastNodeAndRefreshData(const Ref<Node>& node, const OpenOptions& options);
};
