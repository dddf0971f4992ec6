#include "puzzle/play/game_star_timer.h"

REGISTER_COMPONENT(GameStarTimer);

namespace {

/// The bar moves by this many canvas units at a time. Smaller moves would hardly show, and would make the
/// screen draw in every frame of a level.
constexpr float kBarStep = 2;
/// How far ahead `NextWork` follows the bar; one that shows no change by then is looked at again.
constexpr int kLookAhead = 120;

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
  slider->SetValue(ValueFor(curTimeSlider));
  curTimeSlider -= Clock::DeltaTime();
  RefreshView();
}

double GameStarTimer::NextWork() const {
  const float step = Clock::DeltaTime();
  if (isPause_ || curTimeSlider < 0 || step <= 0) return INFINITY;
  // Follows the bar as `TimerHandler` takes it, frame by frame.
  float left = curTimeSlider;
  for (int frames = 1; frames <= kLookAhead && left >= 0; ++frames) {
    const float value = ValueFor(left);
    left -= step;
    if (value != slider->value() || StarsFor(left) != starCount || frames == kLookAhead)
      return Clock::FrameDue(frames);
  }
  return INFINITY;
}

float GameStarTimer::ValueFor(float secondsLeft) const {
  const float steps = sliderWidth_ / kBarStep;
  return std::round(secondsLeft / maxTime * steps) / steps;
}

int GameStarTimer::StarsFor(float secondsLeft) const {
  const auto isWithin = [&](int seconds) { return maxTime - secondsLeft < static_cast<float>(seconds); };
  return isWithin(data->threeStarTime) ? 3 : isWithin(data->twoStarTime) ? 2 : 1;
}

void GameStarTimer::RefreshView() {
  data->curStarCount = starCount = StarsFor(curTimeSlider);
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
