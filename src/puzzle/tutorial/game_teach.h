// The base of the tutorials: a guide leads the player through a row of steps, and then the level is settled.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/multilingual_text.h"
#include "puzzle/play/game_node.h"
#include "puzzle/tutorial/base_teach_complete.h"
#include "puzzle/tutorial/base_teach_tip.h"

class GameTeach : public GameNode {
 public:
  void Init() override;
  void Open() override;
  void EnterAnimationEndAction() override;
  /// As the screen's own way back, or the completion panel's.
  void OnDeviceBack() override;
  /// Only a step with a real board gets here.
  void Success() override;
  virtual void TipStart();
  virtual void Complete();

  void NextTip();
  /// To the level screen or, from a review, to the paused board.
  void Leave();
  /// It was opened from the pause panel, and is no level of its own.
  bool isReview() const { return isReview_; }

  Ref<MultilingualText> title;
  Ref<engine::AudioSource> audio;
  /// One for each step.
  std::vector<std::string> guideTexts;
  /// The steps, which are the children of `tips`. The board's clues are `GameNode::tipItems`.
  std::vector<Ref<BaseTeachTip>> tipItems;
  Ref<SceneObject> tips;
  int index = 0;
  Ref<MultilingualText> guideText;
  Ref<CommonAnimationNew> guideAnim;
  Ref<Slider> progress;
  Ref<BaseTeachComplete> teachComplete;
  Ref<SceneObject> btnNext;
  OptionalRef<SceneObject> btnLeave, btnBack;
  /// A step that ends goes on to the next without waiting for `btnNext`.
  bool isAutoNext = false;

 protected:
  /// Starts the first step.
  void Begin(std::span<const char* const> guideTextIds);
  void OnDestroy() override;

 private:
  void ShowProgress();

  bool isReview_ = false;

  TEMPLATE_FIELDS(GameTeach, GameNode, title, audio, tips, guideText, guideAnim, progress, teachComplete,
                  btnNext, btnLeave, btnBack, isAutoNext)
};
