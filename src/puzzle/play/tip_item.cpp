#include "puzzle/play/tip_item.h"

#include "util/log_utils.h"
#include "util/parse.h"
#include "util/root_host.h"

namespace Gameing {
namespace {

// Templates call it by its full name, since the tips above the screens have a TipItem too.
[[maybe_unused]] const bool kIsRegistered = engine::fields::Register<TipItem>("Gameing.TipItem");

constexpr float kFlightStep = 0.025f;
constexpr float kActionPoint = 0.8f;

std::vector<std::string> NumbersOf(const puzzle::CheckerTipData& clue) {
  if (clue.answerList.empty()) return {"0"};
  std::vector<std::string> numbers;
  for (const int run : clue.answerList) numbers.push_back(std::to_string(run) + ' ');
  return numbers;
}

float RocketOpacity(float t) {
  if (t >= 0.8f) return 1 - 0.5f * t;
  return t <= 0.2f ? 0.5f + 0.5f * t : 1;
}

}  // namespace

float TipItem::DepthFor(const puzzle::CheckerTipData& clue) const {
  const bool isRow = clue.tipArrow == puzzle::CheckerTipArrow::LEFT;
  float depth = content->padding().total()[isRow ? 0 : 1] - content->spacing();
  for (const std::string& number : NumbersOf(clue)) {
    depth += content->spacing() + (isRow ? answerInfo->AdvanceOf(Trim(number)) : answerInfo->rect().height());
  }
  return depth;
}

void TipItem::SetTip() {
  rightImg->SetActive(data->isRight);
  for (const std::string& number : NumbersOf(*data)) {
    const Ref<Text> copy = Spawn(answerInfo, content->object());
    copy->object().SetName(number);
    copy->SetText(number);
  }
}

void TipItem::RefreshAutoTagState(bool isTag) {
  data->isTip = isTag;
  if (tipImg) tipImg->SetActive(isTag);
}

void TipItem::RefreshTipState(bool isRight) {
  data->isRight = isRight;
  rightImg->SetActive(isRight);
}

void TipItem::PlayRocketAnim(Action action) {
  RandomSelectRocket();
  PlayRocketAnim(curRocekt, curRocketStart, curRocketEnd, std::move(action));
}

void TipItem::PlayRocketAnim(Ref<SceneObject> rocket, Vec2 start, Vec2 end, Action action) {
  // Not on this item: a pause hides it, which would end the flight for good.
  RootHost().StartRoutine(RocketAinm(rocket, start, end, std::move(action)));
}

void TipItem::RandomSelectRocket() {
  const bool isRow = data->tipArrow == puzzle::CheckerTipArrow::LEFT;
  const auto choose = [&](const Ref<SceneObject>& rocket, const Ref<SceneObject>& from,
                          const Ref<SceneObject>& to) {
    const int along = isRow ? 0 : 1;
    Vec2 start = rect().position(), end = start;
    start[along] = from->rect().position()[along];
    end[along] = to->rect().position()[along];
    SetRocket(rocket, start, end);
  };
  const bool isRare = Random::Range(1, 4) == 1;
  if (isRow) {
    isRare ? choose(rocket_L, rocketLStart, rocketLEnd) : choose(rocket_R, rocketRStart, rocketREnd);
  } else {
    isRare ? choose(rocket_U, rocketUStart, rocketUEnd) : choose(rocket_D, rocketDStart, rocketDEnd);
  }
}

void TipItem::SetRocket(Ref<SceneObject> rocket, Vec2 start, Vec2 end) {
  curRocekt = rocket;
  curRocketStart = start;
  curRocketEnd = end;
}

Routine TipItem::RocketAinm(Ref<SceneObject> rocket, Vec2 start, Vec2 end, Action action) {
  // In the board's own space, so that the rocket stays on its line while the board slides.
  const LayoutRect& board = rocket->parent()->rect();
  const Vec2 from = board.ToLocal(start), to = board.ToLocal(end);
  const Ref<CanvasGroup> group = rocket->GetOrAdd<CanvasGroup>();
  for (float t = kFlightStep; t < 1; t += kFlightStep) {
    while (!object().activeInScene()) co_yield Wait::EndOfFrame();
    if (t >= kActionPoint) std::exchange(action, nullptr)();
    rocket->SetActive(true);
    rocket->rect().SetLocalPosition(Vec3(Lerp(from, to, t), 0));
    group->SetAlpha(RocketOpacity(t));
    co_yield Wait::EndOfFrame();
  }
  co_yield Wait::EndOfFrame();
  rocket->SetActive(false);
}

void TipItem::Update() {
  // The trace of the rocket is switched on by the template or not at all.
  if (!isUpdate || !rocket_R) return Rest();
  const Vec2 anchored = rocket_R->rect().anchoredPosition(), world = rocket_R->rect().position();
  LogUtils::LogError(
      fmt::format("anchorPos=({}, {})   position=({}, {})", anchored.x, anchored.y, world.x, world.y), false);
}

void TipItem::OnDestroy() {
  if (curRocekt)
    curRocekt->SetActive(false);  // The rockets belong to the screen, and stay for the next board.
}

}  // namespace Gameing
