// A page view without a scroll view: pages follow the pointer, a release snaps to the nearest and a flick
// turns one. It needs a graphic, which may be clear, to catch the pointer.
//
//   <PanelScrollRectCenter name="pages" at="fill" horizontal="true" speed="4" easeOut="true">
//     <HorizontalLayout name="content" at="fill-left"><SizeFitter width="true"/></HorizontalLayout>
//   </PanelScrollRectCenter>
#pragma once

#include "ui/widgets/snapping_view.h"

class PanelScrollRectCenter : public SnappingView {
 public:
  /// With a page, its distance from the centre in its own lengths (at most 1), and the drag's step on x,
  /// held between -1 and 1.
  using ScrollRectValueChangeEvent = Event<Ref<SceneObject>, float, float>;
  using ScrollRectItemChangeEvent = Event<Ref<SceneObject>>;

  /// No page means the first. False when there are none.
  bool SetCenter(Ref<SceneObject> center, bool isPlayAnimation = true);
  /// The shown page that is nearest to the centre.
  Ref<SceneObject> GetCenter() const;
  /// The shown page after and before `current`, if there is one.
  Ref<SceneObject> GetRightEnableTransform(const Ref<SceneObject>& current) const;
  Ref<SceneObject> GetLeftEnableTransform(const Ref<SceneObject>& current) const;

  bool WantsDrag(Vec2 direction) const override { return paging::MovesAlong(*this, direction); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  /// For every page, at every step of a drag.
  ScrollRectValueChangeEvent onValueChanged;
  /// With the page that becomes the centre, as it sets out.
  ScrollRectItemChangeEvent onItemChanged;
  bool vertical = false;
  bool horizontal = false;
  /// When it is enabled, it jumps to the nearest page.
  bool defaultFirst = true;
  /// It turns to the next page by itself, every `loopTimeSpace` seconds of real time.
  bool isAutoLoop = false;
  /// Dragging never reaches an end.
  bool isCircle = false;
  float loopTimeSpace = 5;
  /// A drag that is shorter than this is a flick.
  float dragThresholdTime = 0.3f;
  /// In glides a second.
  int speed = 10;
  Ref<SceneObject> content;
  /// Of the page that was centred last.
  int currentIndex = -1;
  /// Silences `onValueChanged`.
  bool valueChange = false;

 protected:
  std::optional<int> axis() const override { return paging::AxisOf(*this); }
  void TurnPage(paging::Towards side) override;
  void OnEnable() override;

 private:
  Routine SnapToNearest();
  void RestartAdvancing();
  Routine Advance();
  void Wrap(float step);

  RoutineHandle advancing_;
  double startDragTime_ = 0;
  Ref<SceneObject> startDragPage_;
  /// The drag's latest movement along the axis.
  float lastStep_ = 0;

  TEMPLATE_FIELDS(PanelScrollRectCenter, SnappingView, vertical, horizontal, defaultFirst, isAutoLoop,
                  isCircle, loopTimeSpace, dragThresholdTime, speed, content, valueChange)
};
