// Hosts the tips above every screen, and shows one at a time. tips.h has the everyday ways to open them.
#pragma once

#include <string>

#include "framework/tip_item.h"
#include "text/common.h"

class TipManager : public Component {
 public:
  using TipItem = Manager::TipManager::TipItem;

  static TipManager& Instance();

  /// A tip of another type that is on show closes with its default action; one of the same type is refilled.
  /// Empty when nothing was shown.
  Ref<TipItem> OpenTip(TipType tipType, const std::string& describe, const std::string& title = "",
                       float waitTime = 0, Action sureAction = nullptr, Action cancelAction = nullptr,
                       const std::string& cancleText = text::kCancel,
                       const std::string& sureText = text::kConfirm);

  /// The window of that type, hidden.
  Ref<TipItem> GetOrCreateTip(TipType tipType);
  Ref<TipItem> GetCurrentShowTip() const;

  /// With its default action.
  void CloseTargetTip(const Ref<TipItem>& tipItem);
  /// Closes the choice or alert on show with its default action. False when there is none.
  bool CloseModalTip();
  /// These two run no action.
  void CloseTipByType(TipType tipType);
  void CloseAllTip();
};
