#include "puzzle/play/board_frame.h"

REGISTER_COMPONENT(BoardFrame);

namespace {

constexpr int kStrongEvery = 5;
/// In shares of the gap between two cells.
constexpr float kThinWidth = 0.6f;
constexpr float kStrongWidth = 1.25f;

}  // namespace

void BoardFrame::SetGrid(int columns, int rows, Vec2 space) {
  SetVisibly(count_, {columns, rows});
  SetVisibly(space_, space);
}

void BoardFrame::Paint(engine::Painter& painter) const {
  PaintLines(painter, /*isStrong=*/false);
  PaintLines(painter, /*isStrong=*/true);
}

void BoardFrame::PaintLines(engine::Painter& painter, bool isStrong) const {
  const Rect area = painter.bounds();
  const Vec2 pitch = (area.size() - space_) / Vec2(count_);
  for (const int axis : {0, 1}) {
    // A whole number of pixels, or some lines would come out heavier than their neighbours.
    const float pixels = std::round(space_[axis] * (isStrong ? kStrongWidth : kThinWidth) * painter.scale());
    const float width = std::max(pixels, isStrong ? 2.0f : 1.0f) / painter.scale();
    for (int index = 0; index <= count_[axis]; ++index) {
      if (isStrong != (index % kStrongEvery == 0 || index == count_[axis])) continue;
      // Columns count from the left and rows from the top.
      const int fromLow = axis == 0 ? index : count_[axis] - index;
      Rect line = area;
      line.min[axis] += pitch[axis] * static_cast<float>(fromLow) + (space_[axis] - width) / 2;
      line.max[axis] = line.min[axis] + width;
      painter.Box(line, {}, isStrong ? strongColor_ : color_);
    }
  }
}
