#include "puzzle/play/game_star_timer.h"

#include "engine/counting.h"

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
  slider->SetValue(ValueFor(curTimeSlider));
  curTimeSlider -= Clock::DeltaTime();
  RefreshView();
}

int64_t GameStarTimer::FramesToChange() const {
  const float step = Clock::DeltaTime();
  if (isPause_ || curTimeSlider < 0 || step <= 0) return kNoChange;
  // In its k-th frame from now, the bar shows the value for what was left before the frame, and the stars
  // for what is left after it; the frame that leaves less than nothing is its last.
  const auto changes = [&](int64_t frames) {
    const float before = engine::AddedInTurn(curTimeSlider, -step, frames - 1), after = before - step;
    return ValueFor(before) != slider->value() || StarsFor(after) != starCount || after < 0;
  };
  if (changes(1)) return 1;
  // From there on, the value can only fall below the one shown, and the stars go out one by one, so the
  // frames that have changed are all those from one on. The next move of the bar comes about when what is
  // left falls half a step of the bar below the value shown.
  constexpr int64_t kMost = int64_t(1) << 40;
  const float secondsAStep = maxTime * kBarStep / sliderWidth_;
  const float guess = (curTimeSlider - (slider->value() * maxTime - secondsAStep / 2)) / step;
  const int64_t frames = engine::FirstFrame(
      changes, std::isfinite(guess) ? std::lround(std::clamp(guess, 1.0f, 1e12f)) : 1, kMost);
  return frames > kMost ? kNoChange : frames;
}

// Frames without a change leave the bar's value and the stars as they are.
void GameStarTimer::CountQuietFrames(int64_t frames) {
  if (isPause_ || curTimeSlider < 0) return;
  curTimeSlider = engine::AddedInTurn(curTimeSlider, -Clock::DeltaTime(), frames);
  RefreshView();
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
