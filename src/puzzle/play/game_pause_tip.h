// The pause panel: three of the player's settings, the first lesson, and the ways on and out.
#pragma once

#include "ui/widgets/common_animation_new.h"
#include "ui/widgets/toogle_button.h"

class GameNode;

class GamePauseTip : public Component {
 public:
  void Open();
  void Close() { object().SetActive(false); }

  /// Continues the level.
  void BtnBack();
  /// Leaves it, and tells the server nothing.
  void BtnAdbandon();
  void BtnTeach();

  Ref<ToogleButton> toogle_music, toogle_audio, toogle_autoTag;
  Ref<SceneObject> btn_teach, btn_countinue, btn_abandon, btn_back, btn_mask;
  /// Point track 0 opens the panel, and 1 closes it.
  Ref<CommonAnimationNew> anim;
  Ref<GameNode> gameNode;
  bool isOpenning = false;

 private:
  static void ToogleMusic(bool isOpen);
  static void ToogleAudio(bool isOpen);
  static void ToogleAutoTag(bool isOpen);
  void ClickAutoTag();

  bool IsMoving() const { return isOpenning || isClosing_; }
  void SlideOut(Action then);
  void OnOpen() { isOpenning = false; }
  void BtnBackCallBack();
  void BtnAdbandonCallBack();

  bool isClosing_ = false;

  TEMPLATE_FIELDS(GamePauseTip, Component, toogle_music, toogle_audio, toogle_autoTag, btn_teach,
                  btn_countinue, btn_abandon, btn_back, btn_mask, anim, gameNode)
};
