#include "puzzle/play/game_star_timer.h"

REGISTER_COMPONENT(GameStarTimer);

namespace {

/// The bar moves by this many canvas units at a time. Smaller moves would hardly show, and would make the
/// screen draw in every frame of a level.
constexpr float kBarStep = 2;

}  // namespace

void GameStarTimer::Init(LevelDataPtr level) {
  data = std::move(level);
  sliderWidth_ = slider->rect().width();
  curTimeSlider = maxTime = static_cast<float>(data->oneStarTime);
  slider->SetValue(1);
  RefreshView();
  SetStarPos();
  isPause_ = false;
}

void GameStarTimer::TimerHandler() {
  if (isPause_ || curTimeSlider < 0) return;
  const float steps = sliderWidth_ / kBarStep;
  slider->SetValue(std::round(curTimeSlider / maxTime * steps) / steps);
  curTimeSlider -= Clock::DeltaTime();
  RefreshView();
}

void GameStarTimer::RefreshView() {
  const auto isWithin = [this](int seconds) { return maxTime - curTimeSlider < static_cast<float>(seconds); };
  data->curStarCount = starCount = isWithin(data->threeStarTime) ? 3 : isWithin(data->twoStarTime) ? 2 : 1;
  star1->SetColor(starBright);
  star2->SetColor(starCount >= 2 ? starBright : starDark);
  star3->SetColor(starCount >= 3 ? starBright : starDark);
}

void GameStarTimer::SetStarPos() {
  const auto place = [this](const Image& star, int seconds) {
    star.rect().SetAnchoredPosition({sliderWidth_ * (1 - static_cast<float>(seconds) / maxTime), 0});
  };
  place(*star1, data->oneStarTime);
  place(*star2, data->twoStarTime);
  place(*star3, data->threeStarTime);
}
