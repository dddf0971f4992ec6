// A scroll view that asks for the next page of its list when it is pulled past its end and let go.
//
//   <ScrollRectPaged name="list" at="fill"><RectMask/>
//     <VerticalLayout name="content" at="fill-top"><SizeFitter height="true"/></VerticalLayout>
//   </ScrollRectPaged>
#pragma once

#include "engine/prelude.h"

class ScrollRectPaged : public ScrollView {
 public:
  void SetActions(Action nextPageAction, Callback<bool> onDragAction);
  void SendMessageGetNextPage();
  /// Until this is called, pulls ask for nothing more.
  void PageLoadComplete() { isInRefreshing_ = false; }

  void OnEndDrag(const PointerEvent& event) override;

  /// The pull that arms a load: negative past the end of the list, positive past its start.
  float refreshThreshold = -100;
  Action SendMessageGetList;
  /// During a drag: whether letting go now would load.
  Callback<bool> ScrollOnDragAction;

 protected:
  void OnCreate() override;

 private:
  void ScrollValueChanged(Vec2 position);

  bool isRef_ = false;
  bool isInRefreshing_ = false;

  TEMPLATE_FIELDS(ScrollRectPaged, ScrollView, refreshThreshold)
};
