// The level screen: the current country's areas side by side, with the start popup and the handbook.
#pragma once

#include <vector>

#include "framework/node.h"
#include "framework/red_manager.h"
#include "ui/widgets/super_scroll.h"
#include "world/handbook_tip.h"
#include "world/level_items.h"
#include "world/level_start_tip.h"

class LevelNode : public Node {
 public:
  /// How the screen is dressed for one country.
  struct Look {
    CountryEnum country{};
    Color bgColor;
    SpritePtr tujian, bottomBg;

    TEMPLATE_STRUCT(Look, country, bgColor, tujian, bottomBg)
  };

  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;
  void EnterAnimationEndAction() override;

  /// Beneath a play screen the pages are not shown. Each holds hundreds of objects, so they go, and the
  /// screen builds them again when it comes back, as it does when first shown.
  void LetGoOfPages();
  void OpenLevelStartTip(LevelDataPtr data);
  /// With `isGoIndex`, at the picture of the level that was chosen last.
  void OpenHandbookTip(bool isGoIndex);

 private:
  void ShowPages(bool show) { rectChildCenter_->object().SetActive(show); }
  void DressForCountry();
  void RefreshGold(int64_t num);
  /// For a player who joins from a level's guide, and comes straight back to that level.
  void OpenVipLevels(bool isVip);
  /// Asks for the levels and the areas of the country, and for `Refresh` once they are here.
  void RequestStatus();
  void Refresh();
  /// Says that the levels did not come, and offers to ask again.
  void ShowNotLoaded();
  void Clear();

  Routine Create();
  void AddPage(const LevelBlockDataPtr& area);
  void OnPanel1ItemChagne(const Ref<SceneObject>& go);
  void ShowAlbumOf(const Ref<LevelItems>& page);

  void AddPicture(const HandbookDataPtr& picture);
  void RefreshHandbookView();
  void SendMessageRequestUserAction();
  void RequestUserAction(const protocol::Msg_S2C& msg);
  void SendMessageUserAction();
  void SetGuidInfo(bool isShowGuide);

  /// The first is also for any country that has none.
  std::vector<Look> looks_;
  Ref<Image> bg_, bottomBg_, tujian_, mask_;
  Ref<Text> tagText_, goldText_, handbookText_;
  Ref<SceneObject> top_, goldBgRect_, loadingMask_, notLoaded_, btnRetry_, arrowLeft_, arrowRight_, content_,
      indexContent_;
  Ref<SuperScroll> rectChildCenter_;
  Ref<LevelItems> levelItemsPfb_;
  Ref<BlockIndex> blockIndexPfb_;
  Ref<LevelStartTip> levelStartTip_;
  Ref<HandbookTip> handbookTip_;
  Ref<SceneObject> btn_handbook_, handBookGuideObj_, guideBtnTrans_, orginBtnTrans_;
  Ref<CommonAnimationNew> handbookAnim_;
  Ref<RedItem> handbookRed_;

  std::vector<Ref<LevelItems>> levelItemsList_;
  Ref<LevelItems> centerItems_;
  RoutineHandle creating_;
  std::vector<HandbookDataPtr> handbookDatas_;
  int curHandbook_ = 0;
  bool isFinishGuide_ = false;

  TEMPLATE_FIELDS(LevelNode, Node, looks_, bg_, bottomBg_, tujian_, mask_, tagText_, goldText_, handbookText_,
                  top_, goldBgRect_, loadingMask_, notLoaded_, btnRetry_, arrowLeft_, arrowRight_, content_,
                  indexContent_, rectChildCenter_, levelItemsPfb_, blockIndexPfb_, levelStartTip_,
                  handbookTip_, btn_handbook_, handBookGuideObj_, guideBtnTrans_, orginBtnTrans_,
                  handbookAnim_, handbookRed_)
};
