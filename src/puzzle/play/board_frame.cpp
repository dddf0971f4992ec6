#include "puzzle/play/board_frame.h"

REGISTER_COMPONENT(BoardFrame);

namespace {

constexpr int kStrongEvery = 5;

}  // namespace

void BoardFrame::SetGrid(int columns, int rows, Vec2 space) {
  SetVisibly(count_, {columns, rows});
  SetVisibly(space_, space);
}

void BoardFrame::Paint(engine::Painter& painter) const {
  const Rect area = painter.bounds();
  const Vec2 pitch = (area.size() - space_) / Vec2(count_);
  painter.Box(area, {}, color_);
  for (const int axis : {0, 1}) {
    for (int index = 0; index <= count_[axis]; ++index) {
      if (index % kStrongEvery != 0 && index != count_[axis]) continue;
      // Columns count from the left and rows from the top.
      const int fromLow = axis == 0 ? index : count_[axis] - index;
      Rect line = area;
      line.min[axis] += pitch[axis] * static_cast<float>(fromLow);
      line.max[axis] = line.min[axis] + space_[axis];
      painter.Box(line, {}, strongColor_);
    }
  }
}
