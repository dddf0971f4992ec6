// The bar that runs down while a level is played. Each star goes out as the end of the bar passes it.
#pragma once

#include "account/records/level_data.h"
#include "engine/prelude.h"

class GameStarTimer : public Component {
 public:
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
  double NextWork() const override { return !isPause_ && curTimeSlider >= 0 ? 0 : INFINITY; }

 private:
  void TimerHandler();
  void RefreshView();
  void SetStarPos();

  bool isPause_ = true;
  float sliderWidth_ = 0;

  TEMPLATE_FIELDS(GameStarTimer, Component, starBright, starDark, star1, star2, star3, slider)
};
