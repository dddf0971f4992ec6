/*
 * Shows the pause panel and turns its taps into settings, stored as they change, or into a way out
 * of the pause. Open wires the controls at each showing and then slides the panel in. Back and
 * abandon share SlideOut, which puts off the change of screen until the animation has ended;
 * isOpenning and isClosing_ keep a further tap on them from starting another slide meanwhile.
 */
#include "puzzle/play/game_pause_tip.h"

#include "account/auto_bulb.h"
#include "account/global_data.h"
#include "puzzle/play/game_node.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/play/play_screens.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(GamePauseTip);

namespace {

constexpr int kSlideIn = 0;
constexpr int kSlideOut = 1;

void Wire(const Ref<ToogleButton>& toogle, bool value, void (*store)(bool)) {
  toogle->onValueChanged = store;
  OnClick(toogle->object(), Bind(toogle, &ToogleButton::OnClick));
  toogle->SetIsTrue(value);
}

void LogSetting(const char* name, bool isOpen) {
  LogUtils::Log(name + std::string(isOpen ? "True" : "False"));
}

}  // namespace

void GamePauseTip::Open() {
  object().SetActive(true);
  const GlobalData& settings = GlobalData::Instance();
  Wire(toogle_music, settings.IsBgm(), ToogleMusic);
  Wire(toogle_audio, settings.IsAudio(), ToogleAudio);
  Wire(toogle_autoTag, auto_bulb::IsOn(), ToogleAutoTag);
  OnClick(toogle_autoTag->object(), Bind(this, &GamePauseTip::ClickAutoTag));
  OnClick(btn_teach, Bind(this, &GamePauseTip::BtnTeach));
  OnClick(btn_abandon, Bind(this, &GamePauseTip::BtnAdbandon));
  for (const auto& button : {btn_countinue, btn_back, btn_mask})
    OnClick(button, Bind(this, &GamePauseTip::BtnBack));

  // Until OnOpen lowers this, back and abandon ignore taps. isClosing_ may still be true from the
  // last SlideOut and has to be reset, or a reopened panel could not be left.
  isOpenning = true;
  isClosing_ = false;
  anim->lastEndAction = Bind(this, &GamePauseTip::OnOpen);
  anim->PlayPoint(kSlideIn);
}

void GamePauseTip::ToogleMusic(bool isOpen) {
  GlobalData::Instance().SetIsBgm(isOpen);
  LogSetting("音乐", isOpen);
}

void GamePauseTip::ToogleAudio(bool isOpen) {
  GlobalData::Instance().SetIsAudio(isOpen);
  LogSetting("音效", isOpen);
}

void GamePauseTip::ClickAutoTag() { auto_bulb::OnTap(Bind(toogle_autoTag, &ToogleButton::OnClick)); }

void GamePauseTip::ToogleAutoTag(bool isOpen) {
  GlobalData::Instance().SetIsAutoTag(isOpen);
  LogSetting("自动标记", isOpen);
}

void GamePauseTip::SlideOut(Action then) {
  isClosing_ = true;
  anim->lastEndAction = std::move(then);
  anim->PlayPoint(kSlideOut);
}

void GamePauseTip::BtnBack() {
  if (IsMoving()) return;
  LogUtils::Log("按钮返回/继续");
  SlideOut(Bind(this, &GamePauseTip::BtnBackCallBack));
}

void GamePauseTip::BtnBackCallBack() {
  Close();
  gameNode->Continue();
}

void GamePauseTip::BtnAdbandon() {
  if (IsMoving()) return;
  // Done at the tap, before the slide, since the callback only opens the level screen.
  gameNode->KeepRestClock();
  LogUtils::Log(std::to_string(GlobalData::Instance().CurClockTime));
  SlideOut(Bind(this, &GamePauseTip::BtnAdbandonCallBack));
}

void GamePauseTip::BtnAdbandonCallBack() { OpenLevelScreen(); }

void GamePauseTip::BtnTeach() {
  // Unlike back and abandon, this also works while the panel is still sliding in.
  if (!isClosing_) PlayHooks::Current().reviewLesson();
}
