/*
 * Shows one area as a page of level slots, scales it together with its index button, and sells the
 * area for gold. A purchase runs from the tap to the request, then the reply updates the record
 * and the gold, the lock animations play in a chain, and OnUnlocked rebuilds the page. The flag
 * isLockinging_ spans that whole path, so every way out has to clear it. The first Init needs data
 * and an index button.
 */
#include "world/level_items.h"

#include "account/transaction.h"
#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/world.h"
#include "util/log_utils.h"
#include "util/ui_utils.h"
#include "world/level_manager.h"

REGISTER_COMPONENT(LevelItems);

namespace {

constexpr float kPageSpeed = 2;
constexpr float kIndexSpeed = 5;

/// How a page and its index button look. A padlock needs more room than a dot.
struct Emphasis {
  float pageScale, indexAlpha, padlockScale, dotScale;
};
constexpr Emphasis kCentred{.pageScale = 1, .indexAlpha = 1, .padlockScale = 1, .dotScale = 0.5f};
constexpr Emphasis kAside{.pageScale = 0.95f, .indexAlpha = 0.3f, .padlockScale = 0.5f, .dotScale = 0.4f};

}  // namespace

void LevelItems::Init(const Ref<BlockIndex>& cloneIndex) {
  if (cloneIndex) blockIndex_ = cloneIndex;
  blockIndex_->Init(*data);
  object().SetName(blockIndex_->object().name());
  FillSlots();
  OnClick(btnUnlock_, Bind(this, &LevelItems::OnUnLockBlock));
  goldText_->SetText(Translate(text::kAreaPrice, data->unlockBlockGold));
  blockLock_->SetActive(data->isLockBlock);
}

// Slots are spawned on the first call and reused later, so a rebuild only gives them their records
// again.
void LevelItems::FillSlots() {
  while (std::ssize(items_) < kLevelsOnPage) items_.push_back(Spawn(itemPfb_, slots_));
  const auto levels = LevelManager::Instance().CurLevels().records();
  // Block ids count from 1: area 2 starts at position 16. With 40 levels, area 3 starts at 32,
  // fills 8 slots and hides the other 8.
  for (int position = kLevelsOnPage * (data->blockId - 1); const Ref<LevelItem>& item : items_) {
    item->data = position < std::ssize(levels) ? levels[position++] : nullptr;
    item->object().SetActive(item->data != nullptr);
    if (item->data) item->Init();
  }
}

void LevelItems::SetCentred(bool isCentred) {
  isCentred_ = isCentred;
  const Emphasis& look = isCentred ? kCentred : kAside;
  SetLocalScale(Vec3(look.pageScale), true, kPageSpeed);
  blockIndex_->SetAlpha(look.indexAlpha);
  // The size depends on the lock at this moment, which is why OnUnlocked calls SetCentred again: a
  // centred button then goes from 1 to 0.5.
  blockIndex_->SetLocalScale(Vec3(IsLockBlock() ? look.padlockScale : look.dotScale), true, kIndexSpeed);
}

void LevelItems::SetLocalScale(Vec3 scale, bool isPlayAnim, float animSpeed) {
  if (!object().activeSelf()) return;
  // An earlier animation still running would go on pulling the scale towards its old target.
  scaling_.Stop();
  // A page that is active itself but under an inactive parent cannot run the routine, so it takes
  // the final scale at once.
  if (isPlayAnim && object().activeInScene()) {
    scaling_ = StartRoutine(UIUtils::ScaleAnim(object(), scale, animSpeed));
  } else {
    rect().SetLocalScale(scale);
  }
}

void LevelItems::OnUnLockBlock() {
  // Past a moment, the player hears that the answer is awaited; then the opening plays.
  if (transaction::IsBusy() || isLockinging_) return;
  // With progress at 2, area 3 may be bought and area 4 is refused.
  if (data->blockId > LevelManager::Instance().curUnlockBlockProgress + 1)
    return tips::Notice(text::kUnlockAreasInOrder);
  if (UserInfoModel::Instance().GoldNum() >= data->unlockBlockGold) return RequestUnlockBlockC2S();
  tips::Ask({.text = text::kGoToGoldStore, .onConfirm = [] { NodeManager::OpenFloatNode("GoldStoreNode"); }});
}

protocol::RequestCountryPageUnlock_C2S LevelItems::UnlockRequest() const {
  LogUtils::Log(fmt::format("请求解锁区域{}", data->blockId));
  protocol::RequestCountryPageUnlock_C2S body;
  body.set_countryid(fmt::underlying(data->countryId));
  body.set_blockid(data->blockId);
  return body;
}

void LevelItems::RequestUnlockBlockC2S() {
  // The first reply step holds the area's record, not the page, so the purchase is booked without
  // the page's help. It has to come before the animation step, because that may reach OnUnlocked
  // at once, which reads the new lock state.
  isLockinging_ = transaction::Send(
      Request(UnlockRequest())
          .OnReply(Unowned([area = data] { RequestUnlockBlockS2C(*area); }))
          .OnReply(Bind(this, &LevelItems::PlayUnlockAnim, Action(Bind(this, &LevelItems::OnUnlocked))))
          .OnFailure(Bind(this, [this] { isLockinging_ = false; })),
      &LevelManager::AskWhatTheLevelsAreNow);
}

void LevelItems::RequestUnlockBlockS2C(LevelBlockData& area) {
  LevelManager& levels = LevelManager::Instance();
  // The progress number belongs to the current country, so a reply for another one changes only
  // the area's record and the gold.
  if (area.countryId == levels.curCountry) levels.curUnlockBlockProgress = area.blockId;
  area.isLockBlock = false;
  UserInfoModel::Instance().AddGoldNum(-area.unlockBlockGold, true);
}

void LevelItems::PlayUnlockAnim(Action action) {
  // With the lock out of sight there is nothing to animate, but the action must still run, since
  // it clears isLockinging_.
  if (!blockLock_->activeInScene()) return action();
  // The links are set before the first animation starts: float, then unlock_up, then the exit
  // animation, then the action.
  unlockAnim_float_->lastEndAction = Bind(unlockAnim_unlock_up_, &CommonAnimation::Play);
  unlockAnim_unlock_up_->lastEndAction =
      Bind(this, [this, action = std::move(action)] { closeAnim_->PlayExitAnimation(action); });
  unlockAnim_float_->Play();
}

void LevelItems::OnUnlocked() {
  isLockinging_ = false;
  tips::Notice(text::kAreaUnlocked);
  Init(nullptr);
  SetCentred(isCentred_);
}
