/*
 * Spins the ring a little each frame while its arc grows or shrinks, and mirrors the arc whenever
 * it is full or empty.
 */
#include "ui/widgets/ring_loading.h"

namespace {

constexpr float kTurn = 360;
constexpr float kDegreesPerSecond = 90;
/// The turn that, after mirroring, lays the full arc over itself with its ends swapped.
constexpr float standardDeviation = kTurn + kTurn * RingLoading::maxFillAmount;

}  // namespace

REGISTER_COMPONENT(RingLoading);

void RingLoading::Update() {
  const float seconds = Clock::DeltaTime();
  Vec3 spin = rect().eulerAngles();
  spin.z = std::fmod(spin.z - kDegreesPerSecond * seconds, kTurn);
  rect().SetEulerAngles(spin);

  const float fill = loadingIcon->fillAmount() + (increaseStatu ? seconds : -seconds);
  loadingIcon->SetFillAmount(std::min(fill, maxFillAmount));
  if (increaseStatu ? fill < maxFillAmount : fill > 0) return;

  // From y 0 and z 0, a full arc goes to y 180 and z 630 mod 360 = 270; once empty, to y 0 and z
  // 90.
  const Vec3 angles = loadingIcon->rect().eulerAngles();
  const float turn = (increaseStatu ? standardDeviation : kTurn) - angles.z;
  loadingIcon->rect().SetEulerAngles({0, std::fmod(angles.y + kTurn / 2, kTurn), std::fmod(turn, kTurn)});
  increaseStatu = !increaseStatu;
}
