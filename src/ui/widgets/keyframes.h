// What the two animators share: the walk along a list of keys, and the properties that keys are put on.
#pragma once

#include <vector>

#include "engine/prelude.h"

namespace keyframes {

enum class AnimationType : uint8_t { Point = 1, Angle, Scale, Color, Alpha, Size, FillAmount };
/// What a position key means: the local, the world or the anchored position.
BOOST_DEFINE_FIXED_ENUM_CLASS(CASpace, uint8_t, TransformSelf, TransformWorld, RectTransformSelf)
BOOST_DEFINE_FIXED_ENUM_CLASS(DisappearType, uint8_t, Destroy, Disable)

/// In the order in which they start.
inline constexpr std::array kChannels{AnimationType::Point,     AnimationType::Angle, AnimationType::Scale,
                                      AnimationType::Color,     AnimationType::Alpha, AnimationType::Size,
                                      AnimationType::FillAmount};
constexpr size_t SlotOf(AnimationType channel) { return static_cast<size_t>(channel) - 1; }

/// A place between two keys.
struct Place {
  int interval = 0;
  float progress = 0;
};

/// Where a walk over `keyCount` keys begins.
Place StartOf(int keyCount, bool forward);
/// In intervals a second. With too few keys or no time it is infinite.
float SpeedOf(int keyCount, float seconds);

/// Walks from the first key to the last, or back. It rests on every key for the remainder of that frame.
class Walk {
 public:
  Walk(int keyCount, float speed, bool forward);
  /// Ends at its first step.
  static Walk Empty() { return {0, SpeedOf(0, 0), true}; }

  /// Moves on by `seconds`, and gives the place to show.
  Place Step(float seconds);
  bool done() const { return done_; }

 private:
  int keyCount_;
  float speed_;
  bool forward_;
  Place place_;
  bool done_ = false;
};

/// `keys` is not empty. A list that has shrunk since `place` was reached gives its last key.
template <class Key>
Key ValueAt(const std::vector<Key>& keys, Place place) {
  const auto key = [&](size_t index) { return keys[std::min(index, keys.size() - 1)]; };
  return Lerp(key(place.interval), key(place.interval + 1), place.progress);
}

void SetPoint(LayoutRect& rect, CASpace space, Vec3 point);
void Disappear(SceneObject& object, DisappearType how);

}  // namespace keyframes
