// Makes the scroll view of its object come to rest with one child of the content in its centre. The
// content needs enough padding for its first and last child to get there.
//
//   <ScrollView name="carousel" at="fill" horizontal="true" vertical="false" decelerationRate="0.001">
//     <ScrollRectChildCenter moveTime="0.35" minSpeed="2000" scrollRate="0.1" easeOut="true"/>
//     <HorizontalLayout name="content" at="fill-left"><SizeFitter width="true"/></HorizontalLayout>
//   </ScrollView>
#pragma once

#include "ui/widgets/snapping_view.h"

class ScrollRectChildCenter : public SnappingView {
 public:
  /// With a child, and its distance from the centre in its own lengths, from 0 to at most 1.
  using ScrollRectItemChangeEvent = Event<Ref<SceneObject>, float>;

  /// Settles on the nearest child.
  void Init();
  /// Centres a child of the content before this frame is drawn. Anything else is ignored.
  void SetCenter(std::string_view gameObjectName);
  void SetCenter(const Ref<SceneObject>& goCenter);
  bool autoMoving() const { return gliding(); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override { StartSettling(); }

  /// For every child, whenever the content has moved.
  ScrollRectItemChangeEvent onItemChanged;
  /// The seconds that a glide takes.
  float moveTime = 1;
  /// A released view coasts until it is slower than this.
  float minSpeed = 600;
  /// A sideways swipe over more than this share of the view turns a whole view on. 1 switches that off.
  float scrollRate = 0.25f;
  Ref<SceneObject> currentCenter;

 protected:
  std::optional<int> axis() const override;
  void TurnPage(paging::Towards side) override;
  void OnArrive() override;

  void OnCreate() override;
  void OnEnable() override { Init(); }
  void Update() override;
  double NextWork() const override { return gliding() ? 0 : INFINITY; }

 private:
  ScrollView& scrollRect() const { return *Get<ScrollView>(); }
  SceneObject& content() const { return *scrollRect().content; }
  Ref<SceneObject> NearestChild(float offset = 0) const;
  void StartSettling();
  Routine Settle();
  /// The child that the swipe which has just ended turns to, if it was long enough and not too long.
  Ref<SceneObject> SwipeTarget() const;
  void MoveTo(const Ref<SceneObject>& child);
  void RotateToMiddle(const SceneObject& child);
  /// Keeps an endless loop on the same object from reordering the children under a glide.
  void HoldCircle(bool hold);
  void ValueChange();

  RoutineHandle settling_;
  /// The child that the swipe set out from, and where that child lay.
  Ref<SceneObject> swipeOrigin_;
  float swipeOriginOffset_ = 0;

  TEMPLATE_FIELDS(ScrollRectChildCenter, SnappingView, moveTime, minSpeed, scrollRate)
};
