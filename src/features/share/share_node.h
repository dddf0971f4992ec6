// The panel from which a link or a picture is shared.
#pragma once

#include <string>

#include "engine/prelude.h"

class ShareNode {
 public:
  /// `action` runs when the panel has closed.
  static void OpenSharePanelForUrl(const std::string& component, const std::string& title,
                                   const std::string& url, const std::string& content,
                                   SpritePtr shareThumbIcon, Action action) {
    action();
  }
  static void OpenSharePanelForPrintScreen(const std::string& component, const engine::Picture& t2d,
                                           const std::string& title, const std::string& content,
                                           SpritePtr shareThumbIcon, Action action, bool isShowShareImg,
                                           bool isPlayBgAinm, bool isSave) {
    action();
  }
};
