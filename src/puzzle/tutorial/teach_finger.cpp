/*
 * Moves its own rect over the cells of the enclosing step, in the order of the step's list and for
 * two rounds, and then leaves it on the last cell.
 */
#include "puzzle/tutorial/teach_finger.h"

#include "puzzle/tutorial/base_teach_tip.h"

REGISTER_COMPONENT(TeachFinger);

namespace {

constexpr int kRounds = 2;
constexpr float kSecondsACell = 0.28f;
constexpr double kRestSeconds = 0.5;

}  // namespace

Routine TeachFinger::Trace() {
  const Ref<BaseTeachTip> step = object().GetInParents<BaseTeachTip>();
  if (!step || step->grids.empty()) co_return;
  // The path is read from the cells' world bounds, so the layout has to be settled first.
  ForceLayout(step->object());
  const auto placeOf = [step](size_t cell) { return step->grids[cell]->rect().worldBounds().center(); };
  for (int round = 0; round < kRounds; ++round) {
    rect().SetPosition(placeOf(0));
    co_yield Wait::Seconds(kRestSeconds);
    // With three cells a round takes about 0.5 + 2 * 0.28 + 0.5 = 1.56 seconds.
    for (size_t cell = 1; cell < step->grids.size(); ++cell) {
      for (float t = 0; t < 1;) {
        t += Clock::DeltaTime() / kSecondsACell;
        rect().SetPosition(Lerp(placeOf(cell - 1), placeOf(cell), t));
        co_yield Wait::NextFrame();
      }
    }
    co_yield Wait::Seconds(kRestSeconds);
  }
}
