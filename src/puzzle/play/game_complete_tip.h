// The reward for a solved picture: its illustration, the stars, the gold, and a video that earns more.
#pragma once

#include <vector>

#include "account/records/level_data.h"
#include "framework/multilingual_text.h"
#include "framework/secondary_window.h"
#include "puzzle/play/settlement.h"
#include "ui/widgets/common_animation_new.h"

class GameCompleteTip : public Component {
 public:
  /// Shows and settles `data`.
  void Open();
  void Hide() { object().SetActive(false); }
  /// Back to the level screen.
  void Close();

  LevelDataPtr data;
  Ref<SceneObject> btn_ad, btn_collect;
  std::vector<Ref<CommonAnimationNew>> stars;
  Ref<Image> handbookPixel, handbookHd;
  Ref<MultilingualText> handbookNameText, rewardedGoldText, btnAdText, btnCollectText;
  Ref<Text> handbookDesText;
  /// Tells what the video has earned.
  Ref<SecondaryWindow> lookAdResultTip;
  Ref<Text> adRewordGold;
  /// The sparkle and the stamp, which only three stars get.
  Ref<SceneObject> animObj, animYinZhang;
  /// Where the next roll of the gold starts.
  int rewardedRecode = 0;

  // What the animations change, and what it is before they start.
  Ref<SceneObject> starsRect;
  Vec2 startInitPos{0, 2000};
  std::vector<Ref<Image>> starImgList;
  Color startInitColor;
  Ref<CanvasGroup> handbookPixelAlpha;

 private:
  void ResetAnim();
  void ShowPicture();
  void RefreshStar();
  void RefreshGold();
  Routine PlayStampSound();

  void RequestGameSettle();
  void ReportGameSettle_S2C(int gold);
  void WatchVideo();
  /// Static, since a watched video earns its gold whether or not the panel is still there.
  static void RequestADRecode(const Ref<GameCompleteTip>& panel, const LevelDataPtr& level, int64_t recordId);
  void ReportAdvertRecodeS2C(const LevelDataPtr& level, const protocol::Msg_S2C& reply);

  Settlement settlement_;
  InFlight claimingVideo_;

  TEMPLATE_FIELDS(GameCompleteTip, Component, btn_ad, btn_collect, stars, handbookPixel, handbookHd,
                  handbookNameText, rewardedGoldText, btnAdText, btnCollectText, handbookDesText,
                  lookAdResultTip, adRewordGold, animObj, animYinZhang, starsRect, startInitPos, starImgList,
                  startInitColor, handbookPixelAlpha)
};
