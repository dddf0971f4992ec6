// A carousel that shows one item of a row and steps one item for a drag. Only that item and its two
// neighbours are active, so it switches the row's layout off; enable that again to refill the row. It
// needs a graphic, which may be clear, to catch the pointer.
//
//   <SuperScroll name="pages" at="fill" horizontal="true" speed="4" easeOut="true">
//     <HorizontalLayout name="content" at="fill-left"><SizeFitter width="true"/></HorizontalLayout>
//   </SuperScroll>
#pragma once

#include "ui/widgets/snapping_view.h"

class SuperScroll : public SnappingView {
 public:
  using ScrollRectItemChangeEvent = Event<Ref<SceneObject>>;

  void Init(const Ref<SceneObject>& initCenter, bool isPlayAnim) { SetViewItem(initCenter, isPlayAnim); }
  /// No item means the one that it shows.
  void SetViewItem(Ref<SceneObject> center, bool isPlayAnimation);
  /// The first item, until another has been shown.
  Ref<SceneObject> GetViewItem();
  Ref<SceneObject> GetFirstItem() const;
  Ref<SceneObject> GetLastItem() const;
  /// At an end of the row, the shown item itself.
  Ref<SceneObject> GetRightItem() { return ItemTowards(paging::Towards::End); }
  Ref<SceneObject> GetLeftItem() { return ItemTowards(paging::Towards::Start); }
  /// Hides all but the shown item and its neighbours.
  void HideInvaild();
  /// Lets go of every item. The row places those that come after as it placed the first.
  void Clear();

  bool WantsDrag(Vec2 direction) const override { return paging::MovesAlong(*this, direction); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  /// With the item that becomes the shown one, as it sets out.
  ScrollRectItemChangeEvent onItemChanged;
  Ref<SceneObject> content;
  bool horizontal = false;
  bool vertical = false;
  /// It steps to the last item and back by itself, every `pingpongTimeSpace` seconds of real time.
  bool isAutoPingPong = false;
  float pingpongTimeSpace = 5;
  /// From its fifth item on, a horizontal row is endless.
  bool isLoop = false;
  /// In glides a second.
  int speed = 10;
  Ref<SceneObject> curViewItem;
  /// How far a drag may move the row, as a share of the screen: within the row, and past its ends.
  float dragToScreenWidthForIn = 1.2f;
  float dragToScreenWidthForFirstOrEnd = 0.5f;

 protected:
  std::optional<int> axis() const override { return paging::AxisOf(*this); }
  void TurnPage(paging::Towards side) override;
  void OnArrive() override { isAnimMoving_ = false; }

  void OnEnable() override { SetViewItem(nullptr, false); }
  void Start() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> ItemTowards(paging::Towards side);
  void Follow(int along, float step);
  void StepEndlessly(paging::Towards side);
  Routine PingPong();

  bool isDraging_ = false;
  /// The glide after a release is under way, and drags are refused.
  bool isAnimMoving_ = false;
  /// How far the pointer has gone in this drag.
  Vec2 arrowDim_{0};

  TEMPLATE_FIELDS(SuperScroll, SnappingView, content, horizontal, vertical, isAutoPingPong, pingpongTimeSpace,
                  isLoop, speed, dragToScreenWidthForIn, dragToScreenWidthForFirstOrEnd)
};
