// What the utilities, the widgets and the framework need of the layers built on them. The app connects these
// at its start.
#pragma once

#include <functional>
#include <string>

#include "engine/prelude.h"

namespace protocol {
class Msg_C2S;
}

struct AppHooks {
  static AppHooks& Current() { return Shared<AppHooks>(); }

  /// Both are empty until the player has signed in.
  std::function<std::string()> userId = [] { return ""; };
  std::function<std::string()> currentToken = [] { return ""; };
  /// The player's switch for sound effects.
  std::function<bool()> isAudioOn = [] { return true; };
  std::function<std::string()> currentPageName = [] { return ""; };

  /// Plays a button's sound, of the common resources, unless a sound is playing already.
  Callback<const std::string&> playClickSound;
  /// Shows a text, or the text of an id, as a simple tip with the standard captions.
  Callback<const std::string&> openSimpleTip;
  /// Sends a request over the HTTP gate, without a spinner.
  Callback<const protocol::Msg_C2S&> sendTrackReport;
};
