#include "framework/tip_item.h"

#include "engine/input/input.h"
#include "framework/translate.h"
#include "ui/widgets/pointer_listener.h"

namespace Manager::TipManager {

REGISTER_COMPONENT(TipItem);

void TipItem::Init(const std::string& describe, const std::string& title, float waitTime, Action sureAction,
                   Action cancelAction, const std::string& cancleText, const std::string& sureText) {
  if (titleText_) {
    titleText_->SetText(Translate(title));
    titleText_->object().SetActive(!title.empty());
  }
  if (cancleText_) cancleText_->SetText(Translate(cancleText));
  if (sureText_) sureText_->SetText(Translate(sureText));
  describeTxt_->SetText(Translate(describe));
  sureAction_ = std::move(sureAction);
  cancelAction_ = std::move(cancelAction);
  quitsByDefault = false;
  object().SetActive(true);

  if (waitTime > 0) waitTime_ = waitTime;
  delayClose_.Stop();
  if (waitTime_ > 0) delayClose_ = StartRoutine(DelayClose());
}

void TipItem::Start() {
  // A notice goes at the first tap anywhere, and that tap still reaches what lies beneath, but for the
  // bubble.
  if (tipType == TipType::SimpleTip) engine::Input::WatchPresses(Bind(this, &TipItem::Close, true));
  OnClick(btnClose_, Bind(this, &TipItem::Close, true));
  OnClick(btnSure_, Bind(this, &TipItem::Answer, true));
  OnClick(btnCancel_, Bind(this, &TipItem::Answer, false));
}

void TipItem::Close(bool isImplementCallBack) {
  if (!object().activeSelf()) return;
  isImplementCallBack ? Answer(tipType != TipType::ChooseTip) : object().SetActive(false);
}

void TipItem::Answer(bool confirmed) {
  object().SetActive(false);  // First, since the action may open the next tip.
  (confirmed ? sureAction_ : cancelAction_)();
}

Routine TipItem::DelayClose() {
  co_yield Wait::RealSeconds(waitTime_);
  Close(true);
}

}  // namespace Manager::TipManager
