/*
 * Advances a place along a list of keys frame by frame, and applies positions and endings to
 * objects. A walk holds only an interval and a progress within it; ValueAt turns that into a
 * value.
 */
#include "ui/widgets/keyframes.h"

#include <limits>

namespace keyframes {

// Backwards, 4 keys start at interval 2 with progress 1, which is the last key. The max keeps the
// interval at 0 for fewer than two keys.
Place StartOf(int keyCount, bool forward) { return forward ? Place{} : Place{std::max(keyCount - 2, 0), 1}; }

// 5 keys in 2 seconds have 4 intervals, so the speed is 2.
float SpeedOf(int keyCount, float seconds) {
  if (keyCount < 2 || seconds <= 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(keyCount - 1) / seconds;
}

Walk::Walk(int keyCount, float speed, bool forward)
    : keyCount_(keyCount), speed_(speed), forward_(forward), place_(StartOf(keyCount, forward)) {}

Place Walk::Step(float seconds) {
  // Must come before the arithmetic, since infinity times 0 seconds is not a number. The far end
  // is shown at once.
  if (std::isinf(speed_)) {
    done_ = true;
    return StartOf(keyCount_, !forward_);
  }
  // The clamp drops the time left over at a key, so no key is skipped however long the frame was.
  place_.progress = Clamp01(place_.progress + (forward_ ? speed_ : -speed_) * seconds);
  // Kept apart because place_ may already move to the next interval below, while this frame still
  // shows the key itself.
  const Place reached = place_;
  if (forward_ && reached.progress >= 1) {
    // With 3 keys, interval 1 is the last: 1 + 2 >= 3.
    done_ = reached.interval + 2 >= keyCount_;
    place_ = {reached.interval + 1, 0};
  } else if (!forward_ && reached.progress <= 0) {
    done_ = reached.interval <= 0;
    place_ = {reached.interval - 1, 1};
  }
  return reached;
}

void SetPoint(LayoutRect& rect, CASpace space, Vec3 point) {
  switch (space) {
    case CASpace::TransformSelf:
      return rect.SetLocalPosition(point);
    case CASpace::TransformWorld:
      return rect.SetPosition(Vec2(point));
    case CASpace::RectTransformSelf:
      return rect.SetAnchoredPosition(Vec2(point));
  }
}

void Disappear(SceneObject& object, DisappearType how) {
  if (how == DisappearType::Destroy) {
    object.Destroy();
  } else {
    object.SetActive(false);
  }
}

}  // namespace keyframes
