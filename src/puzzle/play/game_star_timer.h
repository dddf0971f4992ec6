// The bar that runs down while a level is played. Each star goes out as the end of the bar passes it.
#pragma once

#include "account/records/level_data.h"
#include "engine/prelude.h"

class GameStarTimer : public Component {
 public:
  /// The bar runs down in every frame, though it shows that only now and then.
  static constexpr bool kCountsSleptFrames = true;

  /// Starts it full. It keeps the level's `curStarCount` up to date.
  void Init(LevelDataPtr level);
  bool IsPause() const { return isPause_; }
  void SetIsPause(bool pause) { isPause_ = pause; }

  LevelDataPtr data;
  Color starBright, starDark;
  Ref<Image> star1, star2, star3;
  Ref<Slider> slider;
  float maxTime = 0;
  /// The seconds that the bar has left.
  float curTimeSlider = 0;
  int starCount = 0;

 protected:
  void Update() override { TimerHandler(); }
  /// Until the bar or a star looks different, or the bar runs out.
  int64_t FramesToChange() const override;
  void CountQuietFrames(int64_t frames) override;

 private:
  void TimerHandler();
  /// The bar's value for the seconds left, in the steps that it moves by.
  float ValueFor(float secondsLeft) const;
  int StarsFor(float secondsLeft) const;
  void RefreshView();
  void SetStarPos();

  bool isPause_ = true;
  float sliderWidth_ = 0;

  TEMPLATE_FIELDS(GameStarTimer, Component, starBright, starDark, star1, star2, star3, slider)
};
