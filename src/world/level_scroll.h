// Another way to show a country's areas: a recycling list of pages with a row of markers. Its object also
// carries the `PanelScrollRectCenter` that snaps the pages.
#pragma once

#include <vector>

#include "world/block_index.h"

class LevelScroll : public Component {
 public:
  void Init();
  void RefreshAllView();
  void MovePanelToItemIndex(int index) { mLoopListView_->ScrollTo(index); }
  int pageCount() const { return pageCount_; }

 private:
  void OnGetItemByIndex(const Ref<SceneObject>& item, int index);
  void CentreOn(int index);
  void OnPanel1ItemChagne(const Ref<SceneObject>& go);

  Ref<RecyclingList> mLoopListView_;
  Ref<SceneObject> indexContent_;
  Ref<BlockIndex> blockIndexPfb_;
  std::vector<Ref<BlockIndex>> indexs_;
  int pageCount_ = 1;

  TEMPLATE_FIELDS(LevelScroll, Component, mLoopListView_, indexContent_, blockIndexPfb_)
};
