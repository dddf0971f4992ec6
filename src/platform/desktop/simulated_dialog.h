// Stands where a phone would switch to another app, to sign in, pay or share. The player chooses how it ends.
#pragma once

#include <string>

#include "engine/prelude.h"

class SimulatedDialog : public Component {
 public:
  enum class Outcome : uint8_t { Succeed, Cancel, Fail };

  /// The other app.
  struct App {
    const char* name;  ///< A text.
    const char* icon;
  };
  static const App kWechat, kMoments, kQq, kApple, kAlipay;

  /// `title` and `note` are texts; the title's placeholders take the app's name and `detail`. `done` runs
  /// once, on a later frame.
  static void Ask(const App& app, const char* title, const char* note, Callback<Outcome> done,
                  const std::string& detail = "");

  /// For tests: the next dialog ends so, without being shown.
  static void ScriptNext(Outcome outcome);

 private:
  void End(Outcome outcome);

  Callback<Outcome> done_;

  Ref<Image> icon_;
  Ref<Text> title_, note_;
  Ref<Button> btnSucceed_, btnCancel_, btnFail_;

  TEMPLATE_FIELDS(SimulatedDialog, Component, icon_, title_, note_, btnSucceed_, btnCancel_, btnFail_)
};
