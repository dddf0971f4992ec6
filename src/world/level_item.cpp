/*
 * Draws one level from its record and turns a tap into a start, an offer to buy or a refusal. Init
 * needs data to be set already: it wires the button and the timer, then draws through RefreshView,
 * which hands an unlocked level on to the part for its type. When the timer ends, the record
 * changes first and the same drawing path runs again. Taps pass the lock checks here before
 * LevelManager decides on entry.
 */
#include "world/level_item.h"

#include "account/user_info_model.h"
#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "text/world.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "world/level_manager.h"
#include "world/level_node.h"

REGISTER_COMPONENT(LevelItem);

void LevelItem::Init() {
  ::OnClick(btn_Enter_, Bind(this, &LevelItem::OnClick));
  timer_->endAction = Bind(this, &LevelItem::OnNewDay);
  RefreshView();
}

void LevelItem::RefreshView() {
  object().SetName(std::to_string(data->levelId));
  for (const Ref<Text>& name : {normalLevelIdText_, teachLevelIdText_, lockLevelIdText_})
    name->SetText(data->levelName);
  unlockGoldText_->SetText(std::to_string(data->unlockGold));
  normal_->SetActive(data->levelType == LevelType::NORMAL);
  special_->SetActive(data->levelType == LevelType::SPECIAL);
  teach_->SetActive(data->levelType == LevelType::TEACH);

  const bool isAreaLocked = LevelManager::IsAreaLocked(*data);
  locked_->SetActive(data->isLock || isAreaLocked);
  // The price shows only in an open area, because OnClick ignores taps on levels of a locked one.
  goldLock_->SetActive(data->isGoldLock && !isAreaLocked);
  vipImg_->SetActive(data->isVip);
  // Only the level's own lock stops here; a level that is merely in a locked area still gets its
  // type's picture.
  if (data->isLock) return;

  switch (data->levelType) {
    case LevelType::NORMAL:
      return RefreshNormal();
    case LevelType::SPECIAL:
      return RefreshSpecial();
    case LevelType::TEACH:
      return RefreshTeach();
  }
}

void LevelItem::RefreshNormal() {
  const bool isNext = data == LevelManager::Instance().curPlayProgress && !LevelManager::IsAreaLocked(*data);
  border_->SetActive(isNext && !data->isPass);
  normalIcon_->SetSprite(data->isPass ? CommonSprite("Handbook_Hd", data->handbookData->hdId)
                                      : normalSprite_);
  star_->SetActive(data->isPass);
  // With a curStarCount of 2 and three stars, indexes 0 and 1 are lit and 2 stays dark.
  for (int i = 0; const Ref<Image>& star : stars_)
    star->SetColor(i++ < data->curStarCount ? starLightColor_ : starDarkColor_);
}

void LevelItem::RefreshSpecial() {
  specialIcon_->SetColor(data->isPass ? Color::Black() : Color::White());
  specialDone_->SetActive(data->isPass);
  specialLevelIdText_->SetText(data->isPass ? Translate(text::kSpecialLevelDone) : data->levelName);
  const bool waitsForTomorrow = !data->isPass && data->isRepeatComplete;
  timerIcon_->SetActive(waitsForTomorrow);
  if (waitsForTomorrow) timer_->ResetTimer(true, RuntimeTool::GetTotalSeconds());
}

void LevelItem::OnNewDay() {
  // Must be cleared before the redraw, or RefreshSpecial would find the level still waiting and
  // restart the timer.
  data->isRepeatComplete = false;
  RefreshView();
}

void LevelItem::RefreshTeach() {
  teach1_->SetActive(data->teachType == TeachType::TEACH1);
  teach2_->SetActive(data->teachType == TeachType::TEACH2);
  teach3_->SetActive(data->teachType == TeachType::TEACH3);
  teach4_->SetActive(data->teachType == TeachType::TEACH4);
  teachDone_->SetActive(data->isPass);
}

void LevelItem::OnClick() {
  LogUtils::Log(fmt::format("点击关卡:{}", data->levelId));
  if (LevelManager::IsAreaLocked(*data)) return;
  if (data->isLock && data->isGoldLock) return OfferGoldUnlock();
  // There is no return here, so CheckEnter still runs and gives the reason for the refusal.
  if (data->isLock) lockAnim_->PlayAll();

  LevelManager& levels = LevelManager::Instance();
  if (!levels.CheckEnter(data)) return;
  // CheckEnter has just stored this level in curClickData, which RequestStartGame reads. Lessons
  // skip the start tip.
  if (data->levelType == LevelType::TEACH) return levels.RequestStartGame();
  object().GetInParents<LevelNode>()->OpenLevelStartTip(data);
}

void LevelItem::OfferGoldUnlock() {
  if (UserInfoModel::Instance().GoldNum() < data->unlockGold) return tips::Notice(text::kNotEnoughGold);
  // Confirming only sends the request; the gold is taken when the reply arrives.
  tips::Ask({.text = Translate(text::kGoldUnlockQuestion, data->unlockGold, data->levelName),
             .title = text::kGoldUnlockTitle,
             .onConfirm = Bind(this, &LevelItem::GoldUnLock)});
}

void LevelItem::GoldUnLock() { LevelManager::Instance().RequestGoldUnlockLevel(data->levelId); }
