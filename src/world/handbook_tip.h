// A country's album of solved pictures, as a carousel of cards or a grid of tiles.
#pragma once

#include <vector>

#include "ui/widgets/scroll_rect_child_center.h"
#include "world/handbook_item.h"
#include "world/sliding_panel.h"

class HandbookTip : public SlidingPanel {
 public:
  /// With `isGoIndex`, at the picture of the level that was chosen last; otherwise at the first.
  void Open(bool isGoIndex);
  void Close() { Leave(); }
  void OnClose() { Hide(); }

  // The level screen sets these.
  std::vector<HandbookDataPtr> datas;
  Ref<Image> bg;
  Ref<Text> title;

 private:
  enum class View : uint8_t { Grid, Carousel };

  void BindControls();
  void AddPicture(const HandbookDataPtr& picture);
  void ChangeView(View view);
  void SetPanel1Center(int levelId);
  static void OnPanel1ItemChagne(const Ref<SceneObject>& go, float scaleSpaceToCenter);
  static void Share();

  Ref<ScrollRectChildCenter> rectChildCenter_;
  Ref<HandbookItem> cardPfb_, tilePfb_;
  Ref<SceneObject> content1_, content2_, panel1_, panel2_, btnPanel1_, btnPanel2_, btnBack_, btn_share_;

  TEMPLATE_FIELDS(HandbookTip, SlidingPanel, rectChildCenter_, content1_, content2_, cardPfb_, tilePfb_,
                  panel1_, panel2_, btnPanel1_, btnPanel2_, btnBack_, btn_share_, bg, title)
};
