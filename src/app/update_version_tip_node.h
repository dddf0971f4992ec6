// Where start-up hands over when the server offers a package that the player may do without.
#pragma once

#include "app/start_page.h"

class UpdateVersionTipNode {
 public:
  /// `isOpen` is true when the player asked, and false at start-up.
  static void OpenNode(const protocol::RequestAppInfo_S2C& requestAppInfo, bool isOpen) {
    if (!isOpen) StartPage::Instance()->StartRoutine(StartPage::Instance()->CheckNewVersion(""));
  }
};
