// The lines of a board, painted behind its cells: thin ones, and strong ones round it and after every fifth.
#pragma once

#include "engine/prelude.h"

class BoardFrame : public Graphic {
 public:
  BoardFrame() { raycastTarget_ = false; }

  /// `space` is the gap between two cells, in which a line runs.
  void SetGrid(int columns, int rows, Vec2 space);
  void Paint(engine::Painter& painter) const override;

 private:
  void PaintLines(engine::Painter& painter, bool isStrong) const;

  Color strongColor_;
  glm::ivec2 count_{1};
  Vec2 space_{0};

  TEMPLATE_FIELDS(BoardFrame, Graphic, strongColor_)
};
