// The everyday tips. Every text may be an id.
//
//   tips::Notice(text::kNotEnoughGold);
//   tips::Ask({.text = text::kResetQuestion, .onConfirm = Bind(this, &Board::Reset)});
#pragma once

#include "framework/tip_manager.h"

namespace tips {

struct Prompt {
  std::string text;
  std::string title;
  Action onConfirm;
  Action onCancel;
  /// Empty: "OK" on an alert, "Confirm" on a choice.
  std::string confirmCaption;
  std::string cancelCaption = text::kCancel;
};

/// A line that goes away by itself, or at a tap.
void Notice(const std::string& text);
void Ask(Prompt prompt);
void Alert(Prompt prompt);

/// An alert whose confirm button quits, and a choice whose cancel button does. No other tip sets that off.
void AlertAndQuit(Prompt prompt);
void AskOrQuit(Prompt prompt);
/// The notice for a server's error code, or the code itself when the table has no text for it.
void NoticeError(int code);
/// The alert that there is no network.
void AlertOffline();
/// The alert that installed files are damaged: fetched again at the next start, or, where nothing may be
/// fetched, to be installed again.
void AlertDamageAndQuit();
std::string DamageText();

}  // namespace tips
