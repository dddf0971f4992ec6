// Components that size and place objects, and the pass that runs them when something has changed.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/alignment.h"

namespace engine {

/// Brings the whole scene's layout up to date. The engine does it once a frame, before drawing.
void UpdateLayout();
/// Lays out `object` and all below it now.
void ForceLayout(SceneObject& object);

/// Places the shown children of its object. While it is disabled they stay where they are.
class LayoutGroup : public Component {
 public:
  const Insets& padding() const { return padding_; }
  void SetPadding(Insets padding) { Change(padding_, padding); }

  /// The length that its children take on `axis` (0 is x), with the padding.
  virtual float Measure(int axis) const = 0;
  virtual void Arrange(int axis) = 0;

 protected:
  template <class T>
  void Change(T& field, const T& value) {
    if (std::exchange(field, value) != value) object().MarkLayoutDirty();
  }
  std::vector<SceneObject*> items() const;
  /// How far from the left or top edge something of `length` starts.
  float Lead(int axis, float length) const;

  Insets padding_;
  Alignment align_ = Alignment::Center;

  TEMPLATE_FIELDS(LayoutGroup, Component, padding_, align_)
};

/// Children in a line. They keep their own size, or the one their `SizeFitter` gives them.
class LinearLayout : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing) { Change(spacing_, spacing); }

  float Measure(int axis) const override;
  void Arrange(int axis) override;

 protected:
  explicit LinearLayout(int axis) : axis_(axis) {}

 private:
  const int axis_;
  float spacing_ = 0;
  /// Children take its whole breadth.
  bool stretch_ = false;

  TEMPLATE_FIELDS(LinearLayout, LayoutGroup, spacing_, stretch_)
};

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(0) {}
  TEMPLATE_FIELDS(HorizontalLayout, LinearLayout)
};

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(1) {}
  TEMPLATE_FIELDS(VerticalLayout, LinearLayout)
};

/// Children of one size, left to right and then top to bottom.
class GridLayout : public LayoutGroup {
 public:
  Vec2 cellSize() const { return cellSize_; }
  Vec2 spacing() const { return spacing_; }
  void SetCellSize(Vec2 size) { Change(cellSize_, size); }
  void SetSpacing(Vec2 spacing) { Change(spacing_, spacing); }
  /// 0 takes as many as fit.
  void SetColumns(int columns) { Change(columns_, columns); }

  float Measure(int axis) const override;
  void Arrange(int axis) override;

 private:
  int ColumnCount() const;

  Vec2 cellSize_{100};
  Vec2 spacing_{0};
  int columns_ = 0;

  TEMPLATE_FIELDS(GridLayout, LayoutGroup, cellSize_, spacing_, columns_)
};

/// How one child wants its parent's group to treat it.
class LayoutItem : public Component {
 public:
  bool ignore = false;
  /// When positive, its length along a line is this share of what the other children leave.
  float flex = 0;

  TEMPLATE_FIELDS(LayoutItem, Component, ignore, flex)
};

/// Gives its object the size of its content: what its group measures, or else what its graphic prefers.
class SizeFitter : public Component {
 public:
  bool width = false;
  bool height = false;
  Vec2 minSize{0};
  Vec2 maxSize{1e9f};

  TEMPLATE_FIELDS(SizeFitter, Component, width, height, minSize, maxSize)
};

}  // namespace engine
