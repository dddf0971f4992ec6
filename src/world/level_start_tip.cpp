/*
 * Shows what a chosen level asks and pays, and starts it. Open wires the buttons, fills the view
 * from the level record and slides the panel in. Begin passes through the ad check and then closes
 * the popup with the start request as its follow-up. The count of bulbs is kept current by an
 * event for as long as the panel is enabled.
 */
#include "world/level_start_tip.h"

#include "account/auto_bulb.h"
#include "account/global_data.h"
#include "account/shop_tab.h"
#include "account/user_info_model.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/enums.pb.h"
#include "text/account.h"
#include "text/world.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "world/level_manager.h"
#include "world/level_node.h"

REGISTER_COMPONENT(LevelStartTip);

namespace {

constexpr const char* kPageName = "lst";

}  // namespace

void LevelStartTip::Open() {
  RuntimeTool::ReportEnterGame(kPageName, *data);
  OnClick(btnEnter_, Bind(this, &LevelStartTip::Begin));
  OnClick(btnAd_, Bind(this, &LevelStartTip::GetAdRewarded));
  OnClick(autoTagToogle_->object(), Bind(this, &LevelStartTip::OnClickAutoTagToogle));
  OnClick(btnHandbook_, Bind(this, &LevelStartTip::JumpHandbook));
  OnClick(btnClose_, Bind(this, &LevelStartTip::Close));
  OnClick(maskLayer_, Bind(this, &LevelStartTip::Close));
  autoTagToogle_->onValueChanged = &LevelStartTip::OnAutoTagToogleChange;
  autoTagToogle_->SetIsTrue(auto_bulb::IsOn());
  UserInfoModel::Instance().userAutoTagChange += Bind(this, &LevelStartTip::RefreshAutoTag);
  // The texts and buttons are set for the new level before the panel enters, so those of the last
  // one do not slide in.
  RefreshView();
  Enter();
}

void LevelStartTip::OnDisable() {
  SlidingPanel::OnDisable();
  // Undoes the subscription from Open. Done on disabling, it also covers a panel that goes away
  // without Close.
  UserInfoModel::Instance().userAutoTagChange.Remove(this);
}

void LevelStartTip::RefreshView() {
  RefreshViewCommon();
  if (data->levelType == LevelType::NORMAL) RefreshViewNormal();
  if (data->levelType == LevelType::SPECIAL) RefreshViewSpecial();
}

void LevelStartTip::RefreshViewCommon() {
  level_->SetActive(data->levelType == LevelType::NORMAL);
  round_->SetActive(data->levelType == LevelType::SPECIAL);
  // The ad sign on the start button shows only while the level has an ad gate that has not been
  // paid.
  enterAdImg_->SetActive(data->isLookAdUnlock && !LevelManager::Instance().IsGatePaid(*data));
  btnHandbook_->SetActive(data->isPass);
  foot_->SetActive(data->isPass);
  levelDesText_->SetText(data->levelDes);
  targetDesText_->SetText(data->targetDes);
  rewardedDesText_->SetText(data->rewardedDes);
  explainDesText_->SetText(data->explainDes);
  RefreshAutoTag(UserInfoModel::Instance().AutoTagNum());
}

void LevelStartTip::RefreshViewNormal() {
  titleText_->SetText(data->levelName + " " + data->handbookData->title);
  // The reward button is there while the level's video has not been watched. RefreshViewSpecial
  // hides it outright.
  btnAd_->SetActive(!data->isLookedAd);
  switch (data->countryId) {
    case CountryEnum::MOXIGE:
      return titleIcon_->SetSprite(moxige_);
    case CountryEnum::AIJI:
      return titleIcon_->SetSprite(aiji_);
    case CountryEnum::YINDU:
      return titleIcon_->SetSprite(yindu_);
    case CountryEnum::XILA:
      return titleIcon_->SetSprite(xila_);
    default:
      return;
  }
}

void LevelStartTip::RefreshViewSpecial() {
  titleText_->SetText(Translate(text::kSpecialLevelName));
  titleIcon_->SetSprite(special_);
  // With curGround at 2 and ground at 5 this reads 2/5.
  roundDesText_->SetText(fmt::format("{}/{}", data->curGround, data->ground));
  btnAd_->SetActive(false);
}

void LevelStartTip::RefreshAutoTag(int count) {
  LogUtils::Log(fmt::format("刷新提示器-开始页->{}", count));
  // The text is stored in the level record as well as shown, so data must be set before the first
  // call.
  data->autoTagDes = Translate(text::kBulbsLeft, count);
  autoTagDesText_->SetText(data->autoTagDes);
  LogUtils::Log("刷新提示器-开始页->刷完啦啦啦啦啦啦");
}

void LevelStartTip::Begin() {
  // Taps while the panel is still sliding are dropped. CheckPlayAd gets the rest of the start as a
  // callback and decides when to go on.
  if (isAtRest()) LevelManager::Instance().CheckPlayAd(Bind(this, &LevelStartTip::CloseAfterEnterGame));
}

void LevelStartTip::CloseAfterEnterGame() {
  // The callback captures nothing of the popup, so it does not matter to it what becomes of the
  // panel.
  Leave([] { LevelManager::Instance().RequestStartGame(); });
}

// The tap goes through auto_bulb, which is handed the toggle's own click to carry out. A change of
// the toggle then reaches GlobalData through OnAutoTagToogleChange.
void LevelStartTip::OnClickAutoTagToogle() { auto_bulb::OnTap(Bind(autoTagToogle_, &ToogleButton::OnClick)); }

void LevelStartTip::OnAutoTagToogleChange(bool on) { GlobalData::Instance().SetIsAutoTag(on); }

void LevelStartTip::GetAdRewarded() {
  LevelManager::Instance().PlayAd(/*force=*/true, protocol::FINISH,
                                  Unowned([popup = Ref(this), level = data](bool isGranted) {
                                    level->isLookedAd = isGranted;
                                    if (!isGranted) return;
                                    if (popup && popup->data == level) popup->btnAd_->SetActive(false);
                                    tips::Alert({.text = text::kVideoRewardCollected});
                                  }));
}

void LevelStartTip::JumpHandbook() {
  // The handbook holds pictures of normal levels, so a tap on a passed special level does nothing.
  if (data->levelType == LevelType::NORMAL && data->isPass) levelNode->OpenHandbookTip(/*isGoIndex=*/true);
}
