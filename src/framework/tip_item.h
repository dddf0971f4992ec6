// One tip window: a message with a title and up to two buttons.
#pragma once

#include <string>

#include "engine/prelude.h"

BOOST_DEFINE_FIXED_ENUM_CLASS(TipType, uint8_t, ChooseTip, AlertTip, SimpleTip)

namespace Manager::TipManager {

class TipItem : public Component {
 public:
  /// Fills and shows it. The texts may be ids. A positive `waitTime` also holds for all later uses.
  void Init(const std::string& describe, const std::string& title, float waitTime, Action sureAction,
            Action cancelAction, const std::string& cancleText, const std::string& sureText);
  /// Hides it and then, if asked, runs its default action: cancel for a choice, and otherwise confirm.
  void Close(bool isImplementCallBack);

  TipType tipType = TipType::ChooseTip;
  /// Its default action ends the app, so only the player may set that off.
  bool quitsByDefault = false;

 protected:
  void Start() override;

 private:
  void Answer(bool confirmed);
  Routine DelayClose();

  OptionalRef<Text> cancleText_, sureText_, titleText_;
  Ref<Text> describeTxt_;
  OptionalRef<SceneObject> btnSure_, btnCancel_, btnClose_;
  float waitTime_ = 0;
  Action sureAction_, cancelAction_;
  RoutineHandle delayClose_;

  TEMPLATE_FIELDS(TipItem, Component, cancleText_, sureText_, titleText_, describeTxt_, btnSure_, btnCancel_,
                  btnClose_, tipType, waitTime_)
};

}  // namespace Manager::TipManager
