/*
 * Runs one country's level screen, from the request for its levels to the pages the player scrolls
 * through. When the enter animation ends, RequestStatus asks the LevelManager for the statuses,
 * and the answer comes back through Refresh, which starts the Create routine and recounts the
 * handbook. Create builds new pages out of sight, one a frame, and then shows the one to begin
 * with. The count is made before the guide's status is asked for, because whether the guide
 * appears depends on both. A failed request leads to the retry view instead.
 */
#include "world/level_node.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/play_screens.h"
#include "text/world.h"
#include "util/runtime_tool.h"
#include "world/gold_label.h"
#include "world/level_manager.h"

REGISTER_COMPONENT(LevelNode);

namespace {

constexpr const char* kPageName = "ln";
/// Where the pages wait while they are being built.
constexpr Vec2 kOutOfSight{5000, 5000};

RedData RedsOfCountry() { return RedManager::GetCountryRed(LevelManager::Instance().curCountry); }

}  // namespace

void LevelNode::Init() {
  Node::Init();
  handbookRed_->redTypes.push_back(RedsOfCountry().UnLockHandbook);
  handbookRed_->RegistRedItem();

  UserInfoModel::Instance().usergoldChange += Bind(this, &LevelNode::RefreshGold);
  // A player who is a member already has no need to hear of joining. OpenVipLevels takes this
  // subscription off again as soon as it is called with true.
  if (UserInfoModel& user = UserInfoModel::Instance(); !user.IsVip()) {
    user.userVipChange += Bind(this, &LevelNode::OpenVipLevels);
  }
  LevelManager::Instance().pictureFound += Bind(this, &LevelNode::AddPicture);
  MessageProcessor::news().userAction += Bind(this, &LevelNode::RequestUserAction);
  MessageProcessor::news().userActionReported += Bind(this, &LevelNode::SetGuidInfo, false);
  rectChildCenter_->onItemChanged = Bind(this, &LevelNode::OnPanel1ItemChagne);

  levelStartTip_->Hide();
  handbookTip_->OnClose();
  OnClick(btn_handbook_, Bind(this, &LevelNode::OpenHandbookTip, false));
  OnClick(btnRetry_, Bind(this, &LevelNode::RequestStatus));
  OnClick(arrowLeft_, Bind(this, [this] { rectChildCenter_->Init(rectChildCenter_->GetLeftItem(), true); }));
  OnClick(arrowRight_,
          Bind(this, [this] { rectChildCenter_->Init(rectChildCenter_->GetRightItem(), true); }));
  DressForCountry();
}

void LevelNode::DressForCountry() {
  const auto own = std::ranges::find(looks_, LevelManager::Instance().curCountry, &Look::country);
  // Needs at least one entry in looks_, since at(0) throws on an empty list.
  const Look& look = own == looks_.end() ? looks_.at(0) : *own;
  const std::string& name = GlobalData::Instance().countryLanguageIds.at(look.country)->name;
  for (const Ref<Image>& image : {bg_, mask_, handbookTip_->bg}) image->SetColor(look.bgColor);
  tagText_->SetText(name);
  tujian_->SetSprite(look.tujian);
  bottomBg_->SetSprite(look.bottomBg);
  handbookTip_->title->SetText(Translate(text::kHandbookTitle, name));
}

void LevelNode::Open() {
  Node::Open();
  top_->SetActive(false);
}

void LevelNode::EnterAnimationEndAction() {
  Node::EnterAnimationEndAction();
  LevelManager& levels = LevelManager::Instance();
  ClosePlayScreens();
  RuntimeTool::ReportEnterCountry(kPageName, fmt::underlying(levels.curCountry));
  // The banner is away while the levels are on show. Close brings it back for players who are not
  // members.
  AdManager::Instance().Destroy(AdType::Banner);
  // Takes down the mark that LevelProgress::OpenAsNew puts up when a level of this country opens.
  RedManager::Instance().SetRed(RedsOfCountry().UnLockLevel, false);
  // Comes before the request, so that the pictures of an earlier visit are gone and those that
  // pictureFound announces from here on are kept.
  Clear();
  RefreshGold(UserInfoModel::Instance().GoldNum());
  RequestStatus();
}

void LevelNode::RequestStatus() {
  notLoaded_->SetActive(false);
  loadingMask_->SetActive(true);
  LevelManager& levels = LevelManager::Instance();
  // Set before the request goes out, so that the answer finds its listener however soon it comes.
  levels.refreshLevel = Bind(this, &LevelNode::Refresh);
  levels.RequestGameLevelStatus(Bind(this, [this](int) { ShowNotLoaded(); }), /*isWaitedFor=*/true);
}

// Until the status is here the screen shows no pages, not even those of an earlier visit.
void LevelNode::ShowNotLoaded() {
  loadingMask_->SetActive(false);
  notLoaded_->SetActive(true);
}

void LevelNode::Close(bool isActiveClose) {
  if (!alive() || isClosing()) return;
  // The level that the player has just left must not come back from under a screen that never finished
  // entering.
  if (isSwitching()) ClosePlayScreens();
  content_->SetActive(false);
  UserInfoModel::Instance().usergoldChange.Remove(this);
  // Another owner may have put its own callback there since, so it is cleared only while it still
  // points at this node.
  if (Action& refresh = LevelManager::Instance().refreshLevel; refresh.IsBoundTo(*this)) refresh = nullptr;
  Node::Close(isActiveClose);
  if (!UserInfoModel::Instance().IsVip()) AdManager::Instance().Play(AdType::Banner);
}

void LevelNode::Clear() {
  curHandbook_ = 0;
  handbookDatas_.clear();
}

void LevelNode::RefreshGold(int64_t num) { ShowGold(num, *goldText_, goldBgRect_->rect()); }

void LevelNode::OpenVipLevels(bool isVip) {
  if (!isVip) return;
  UserInfoModel::Instance().userVipChange.Remove(this);
  LevelManager::Instance().RequestGameLevelStatus();
}

void LevelNode::Refresh() {
  notLoaded_->SetActive(false);
  // A second answer during the build must not start a second routine, which would add pages to the
  // same list. The running one reads the number of areas again on each turn, so it still builds
  // them all.
  if (!creating_.running()) creating_ = StartRoutine(Create());
  RefreshHandbookView();
}

Routine LevelNode::Create() {
  loadingMask_->SetActive(true);
  // Read before the move and put back at the end. Two routines at once would break this, as the
  // later one would take the place out of sight for the resting place.
  const Vec2 restingPlace = rectChildCenter_->rect().anchoredPosition();
  rectChildCenter_->rect().SetPosition(kOutOfSight);

  LevelManager& levels = LevelManager::Instance();
  // Pages that exist already are set up again in place; AddPage is where a page gets a marker.
  for (const Ref<LevelItems>& page : levelItemsList_) page->Init(nullptr);
  // The size of the list is also the index of the next area to build. With 2 of 5 pages there, it
  // goes on with record 2; with all 5 there, no frame is waited for.
  while (levelItemsList_.size() < levels.CurBlockDatas().size()) {
    AddPage(levels.CurBlockDatas().records()[std::ssize(levelItemsList_)]);
    co_yield Wait::EndOfFrame();
  }

  top_->SetActive(true);
  // A requested area is used once and reset to 0, which stands for no request. Areas count from 1
  // and pages from 0: a shownArea of 3 gives page 2, while 0 with progress in area 2 gives page 1.
  const int shown = std::exchange(levels.shownArea, 0);
  ShowAlbumOf(levelItemsList_.at((shown > 0 ? shown : levels.curPlayProgress->blockId) - 1));
  rectChildCenter_->Init(centerItems_->object(), false);
  loadingMask_->SetActive(false);
  rectChildCenter_->rect().SetAnchoredPosition(restingPlace);
  ShowPages(true);
}

void LevelNode::LetGoOfPages() {
  ShowPages(false);
  // Pages still being built are shown once they are.
  if (creating_.running()) return;
  // The scroller lets go of its items before the list and centerItems_ drop theirs. With the list
  // empty, the next Create starts again from the first area.
  rectChildCenter_->Clear();
  levelItemsList_.clear();
  centerItems_ = nullptr;
}

void LevelNode::AddPage(const LevelBlockDataPtr& area) {
  const Ref<BlockIndex> index = Spawn(blockIndexPfb_, indexContent_);
  const Ref<LevelItems> page = levelItemsList_.emplace_back(Spawn(levelItemsPfb_, content_));
  page->data = area;
  page->Init(index);
  OnClick(index->object(), Bind(this, [this, page] { rectChildCenter_->Init(page->object(), false); }));
}

void LevelNode::OnPanel1ItemChagne(const Ref<SceneObject>& go) {
  const Ref<LevelItems> centred = go->Get<LevelItems>();
  for (const Ref<LevelItems>& page : levelItemsList_) page->SetCentred(page == centred);
  arrowLeft_->SetActive(centred == levelItemsList_.back());
  arrowRight_->SetActive(centred == levelItemsList_.front());
  // Keeps the handbook animation from playing again for the page that is centred already. Create
  // calls ShowAlbumOf before it centres the scroller, so the first page counts as centred by then.
  if (centred != centerItems_) ShowAlbumOf(centred);
}

void LevelNode::ShowAlbumOf(const Ref<LevelItems>& page) {
  centerItems_ = page;
  tujian_->SetSprite(CommonSprite("Handbook", page->GetBlockPicId()));
  handbookAnim_->PlayAll();
}

void LevelNode::OpenLevelStartTip(LevelDataPtr data) {
  levelStartTip_->levelNode = this;
  levelStartTip_->data = std::move(data);
  levelStartTip_->Open();
}

void LevelNode::AddPicture(const HandbookDataPtr& picture) {
  // A picture that is announced again is passed over, so the handbook lists it once.
  if (std::ranges::count(handbookDatas_, picture) == 0) handbookDatas_.push_back(picture);
}

void LevelNode::RefreshHandbookView() {
  int total = 0;
  curHandbook_ = 0;
  for (const LevelDataPtr& level : LevelManager::Instance().CurLevels().records()) {
    // Special levels have no part in the count. With 12 levels, 2 of them special, and 4 normal
    // ones passed, the text reads 4/10.
    if (level->levelType != LevelType::NORMAL) continue;
    ++total;
    if (level->isPass) ++curHandbook_;
  }
  handbookText_->SetText(fmt::format("{}/{}", curHandbook_, total));
  // Sent after the count, because RequestUserAction reads curHandbook_ when the reply arrives.
  SendMessageRequestUserAction();
}

void LevelNode::OpenHandbookTip(bool isGoIndex) {
  if (handbookDatas_.empty()) return tips::Alert({.text = text::kHandbookEmpty});
  handbookTip_->datas = LevelManager::SortHandbook(handbookDatas_);
  handbookTip_->Open(isGoIndex);
  // isFinishGuide_ changes only when a status arrives from the server, so until then each opening
  // of a filled handbook reports the guide as finished.
  if (!isFinishGuide_) SendMessageUserAction();
}

void LevelNode::SendMessageRequestUserAction() {
  if (Divert("SendMessageRequestUserAction")) return;
  protocol::RequestUserAction_C2S body;
  body.add_actions()->set_type(protocol::ACTION_GUIDE);
  Request(body).Send();
}

void LevelNode::RequestUserAction(const protocol::Msg_S2C& msg) {
  if (Divert("RequestUserAction", msg)) return;
  for (const protocol::ActionStatus& status : msg.requestuseraction().actions()) {
    if (status.action().type() != protocol::ACTION_GUIDE) continue;
    isFinishGuide_ = status.finish();
    // The guide points at the handbook button, so it waits for a first passed level. Not finished
    // with 0 passed shows nothing; not finished with 1 passed shows it.
    SetGuidInfo(!isFinishGuide_ && curHandbook_ > 0);
  }
}

void LevelNode::SendMessageUserAction() {
  if (Divert("SendMessageUserAction")) return;
  protocol::ReportUserAction_C2S body;
  protocol::ActionStatus& status = *body.add_actions();
  status.mutable_action()->set_type(protocol::ACTION_GUIDE);
  status.set_finish(true);
  // The guide covers the whole screen, so it must go even if the server never hears of it.
  Request(body).OnFailure(Bind(this, &LevelNode::SetGuidInfo, false)).Send();
}

void LevelNode::SetGuidInfo(bool isShowGuide) {
  isRespondDeviceKeyboard = !isShowGuide;
  // The button itself moves under the guide's parent and back again, so the player taps the real
  // one with its usual handler.
  btn_handbook_->SetParent(isShowGuide ? guideBtnTrans_ : orginBtnTrans_);
  handBookGuideObj_->SetActive(isShowGuide);
}
