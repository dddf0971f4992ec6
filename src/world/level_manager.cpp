/*
 * Keeps the current country's progress in step with the server and leads the player from a chosen
 * level to its play screen. A refresh fetches level statuses, then areas, and ends in
 * refreshLevel; replies carry the country they were asked for. On the way into a level, CheckEnter
 * stores curClickData, CheckPlayAd may put a video first, RequestStartGame gets the record id, and
 * EnterGame makes the level current and prepares its maps. EneterNextLevel joins the two paths by
 * placing its own continuation in refreshLevel.
 */
#include "world/level_manager.h"

#include <boost/describe/enum_to_string.hpp>

#include "account/global_data.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "features/vip/vip_buy_guide_tip_node.h"
#include "framework/loading_pnl.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "platform/ads/ad_manager.h"
#include "platform/ads/advertisement_callback.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/settlement.h"
#include "text/world.h"
#include "util/log_utils.h"
#include "world/level_node.h"
#include "world/level_progress.h"

using protocol::Msg_S2C;

namespace {

constexpr const char* kLessonMap = "TeachConfig";
constexpr const char* kLastLessonMap = "Teach4Config";

/// Empty for a lesson without a screen.
std::string PlayScreenOf(const LevelData& level) {
  if (level.levelType == LevelType::NORMAL) return "GameNormal";
  if (level.levelType == LevelType::SPECIAL) return "GameSpecial";
  if (level.teachType < TeachType::TEACH1 || level.teachType > TeachType::TEACH4) return "";
  // The offset from TEACH1 plus one gives the number, so TEACH1 opens Teach1 and TEACH4 opens
  // Teach4.
  return fmt::format("Teach{}", fmt::underlying(level.teachType) - fmt::underlying(TeachType::TEACH1) + 1);
}

const char* NameOf(LookAdType type) {
  return type == LookAdType::ALL ? "ALL" : type == LookAdType::NOTVIP ? "NOTVIP" : "NORMAL";
}

/// Equal keys keep their order.
template <class Item, class Key>
std::vector<Item>& SortBy(std::vector<Item>& items, Key key) {
  // An insertion sort: everything before item is in order, and the rotation moves item in front of
  // the first greater key. Keys 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. Because upper_bound stops
  // after equal keys, a later equal item stays behind the earlier one.
  for (auto item = items.begin(); item != items.end(); ++item) {
    std::rotate(std::ranges::upper_bound(items.begin(), item, std::invoke(key, *item), {}, key), item,
                item + 1);
  }
  return items;
}

}  // namespace

const LevelManager::Levels& LevelManager::CurLevels() const {
  return GlobalData::Instance().LevelsOf(curCountry);
}

const RecordMap<int, LevelBlockData>& LevelManager::CurBlockDatas() const {
  return GlobalData::Instance().BlocksOf(curCountry);
}

bool LevelManager::IsAreaLocked(const LevelData& level) {
  const LevelBlockDataPtr area = GlobalData::Instance().BlocksOf(level.countryId).Find(level.blockId);
  // An area without a record counts as locked. The lookup uses the level's own country, so it also
  // holds for levels outside the current one.
  return !area || area->isLockBlock;
}

void LevelManager::RequestGameLevelStatus(Callback<int> onFailure, bool isWaitedFor) {
  // A settlement may unlock levels, so the server is asked only once it has answered that.
  Settlement::SendKept();
  if (Settlement::IsOnItsWay()) {
    // This hold covers the wait for the settlement. It is released only after the repeated call
    // has sent its request, which asks for a spinner of its own.
    const int hold = isWaitedFor ? LoadingPnl::Hold(Request::kSpinnerDelay, Request::kSpinnerSeconds) : 0;
    return Settlement::AfterAll(Bind(this, [this, onFailure = std::move(onFailure), isWaitedFor, hold] {
      RequestGameLevelStatus(onFailure, isWaitedFor);
      LoadingPnl::Release(hold);
    }));
  }
  protocol::RequestGameLevelStatus_C2S body;
  body.set_countryid(fmt::underlying(curCountry));
  Request request(body);
  if (isWaitedFor) request.WithSpinner();
  // The country and the new serial are fixed at sending time, so the reply can be matched to what
  // was asked even if the player has moved on or asked again.
  request
      .OnReply(Bind(this, &LevelManager::OnLevelStatus, curCountry, ++statusSerial_, onFailure, isWaitedFor))
      .OnFailure(onFailure)
      .Send();
}

void LevelManager::OnLevelStatus(CountryEnum country, int serial, const Callback<int>& onFailure,
                                 bool isWaitedFor, const Msg_S2C& reply) {
  std::set<int> newerVideos;
  for (const auto& [level, recordedAt] : videoRecords_) {
    // A video recorded while request 4 was the latest is stored with 4. Reply 4 may predate the
    // record, and 4 >= 4 protects the level; for reply 5 the test fails and the server's word
    // counts.
    if (level.first == country && recordedAt >= serial) newerVideos.insert(level.second);
  }
  const LevelProgress progress(country);
  const LevelDataPtr next = progress.RefreshData(reply.requestgamelevelstatus(), newerVideos);
  progress.RefreshGoldLock(reply.requestgamelevelstatus());
  // The records of the asked country are already updated; the next level to play and the picture
  // events concern only the country on show.
  if (country == curCountry) {
    curPlayProgress = next;
    for (const LevelDataPtr& level : CurLevels().records()) {
      if (level->isPass && level->handbookData) pictureFound(level->handbookData);
    }
  }
  RequestAreas(country, onFailure, isWaitedFor);
}

void LevelManager::RequestAreas(CountryEnum country, Callback<int> onFailure, bool isWaitedFor) {
  LogUtils::Log(fmt::format("============关卡刷新完毕请求刷新区域数据  客户端当前国家：countryId={}",
                            boost::describe::enum_to_string(country, "")));
  protocol::RequestCountryPageData_C2S body;
  body.set_countryid(fmt::underlying(country));
  Request request(body);
  if (isWaitedFor) request.WithSpinner();
  request.OnReply(Bind(this, &LevelManager::ReqestBlockStatusS2C, country))
      .OnFailure(std::move(onFailure))
      .Send();
}

void LevelManager::ReqestBlockStatusS2C(CountryEnum country, const Msg_S2C& reply) {
  int lastOpen = 0;
  for (int i = 0; const protocol::CountryPageData& area : reply.requestcountrypagedata().countrypagedata()) {
    LogUtils::LogError(fmt::format("区域数据：i={} blockId={}  isUnlock={}", i++, area.blockid(),
                                   area.isunlock() ? "True" : "False"),
                       /*containStackTrace=*/false);
    // Stops at the first locked area: with 1 and 2 open, 3 locked and 4 open, lastOpen is 2. This
    // relies on the reply listing areas in rising order.
    if (!area.isunlock()) break;
    lastOpen = area.blockid();
  }
  for (const LevelBlockDataPtr& area : GlobalData::Instance().BlocksOf(country).records()) {
    // Locks are only ever taken off here. An area bought while this reply was under way therefore
    // stays open.
    if (area->blockId <= lastOpen) area->isLockBlock = false;
  }
  if (lastOpen > 0) LogUtils::LogError("============区域数据刷新完毕", /*containStackTrace=*/false);
  if (country != curCountry) return;
  // Set before refreshLevel runs, so that its handler sees the new progress.
  curUnlockBlockProgress = lastOpen;
  refreshLevel();
}

void LevelManager::RequestGoldUnlockLevel(int levelId) {
  const LevelDataPtr level = CurLevels().Find(levelId);
  if (!level) return;
  protocol::RequestUnLockGameLevel_C2S body;
  body.set_countryid(fmt::underlying(curCountry));
  body.set_gamelevel(levelId);
  // The reply is bound to the record found now, so the right level is opened even if the current
  // country has changed by then.
  transaction::Send(Request(body).OnReply(Bind(this, &LevelManager::RequestGoldUnlockLevelS2C, level)),
                    &AskWhatTheLevelsAreNow);
}

// The server may have opened what its answer would have told of.
void LevelManager::AskWhatTheLevelsAreNow() { Instance().RequestGameLevelStatus(); }

void LevelManager::RequestGoldUnlockLevelS2C(const LevelDataPtr& level) {
  UserInfoModel::Instance().AddGoldNum(-level->unlockGold, true);
  LevelProgress(level->countryId).OpenBought(*level);
  if (level->countryId == curCountry) refreshLevel();
}

// The order of the tests matters. A locked level without VIP gets a notice; a lock that gets past
// that test belongs to a VIP level and leads to the VIP guide, as does a level out of reach. A
// special level that is already won gets an alert, and one that is done for today returns false
// with no message from here.
bool LevelManager::CheckEnter(const LevelDataPtr& data) {
  const bool isSpecial = data->levelType == LevelType::SPECIAL;
  if (data->isLock && !data->isVip) {
    tips::Notice(text::kLevelLocked);
  } else if (data->isLock || LevelProgress::IsOutOfReach(*data)) {
    VipBuyGuideTipNode::OpenNode(VipGuideType::LevelVipGuide);
  } else if (isSpecial && data->isPass) {
    tips::Alert({.text = text::kSpecialLevelAlreadyWon});
  } else if (!isSpecial || !data->isRepeatComplete) {
    // The later steps take no level as a parameter: the video check, the reward report and the
    // start all read this field.
    curClickData = data;
    return true;
  }
  return false;
}

void LevelManager::CheckPlayAd(Action action) {
  LogUtils::Log(fmt::format("检测看广告类型：{}", NameOf(curClickData->lookAdType)));
  // A level without a video gate, or one whose gate is already paid, goes on at once.
  if (!curClickData->isLookAdUnlock || IsGatePaid(*curClickData)) return action();
  // The video pays for this level, not for one that the player chooses while its record is on the way. If
  // the player has turned away meanwhile, it pays for the next start.
  PlayAd(/*force=*/true, protocol::UNLOCK,
         Bind(this, [this, level = curClickData, action = std::move(action)](bool isRecorded) {
           // Only an accepted record marks the gate as paid; whether the start goes on now depends
           // only on the level still being the chosen one.
           if (isRecorded) paidGate_.emplace(level->countryId, level->levelId);
           if (curClickData == level) action();
         }));
}

bool LevelManager::IsGatePaid(const LevelData& level) const {
  // An empty paidGate_ equals no pair, so without a payment this is false. The country is part of
  // the key because levels are looked up by id within a country.
  return paidGate_ == std::pair(level.countryId, level.levelId);
}

void LevelManager::PlayAd(bool force, protocol::AdvertOperateType operateType, Callback<bool> then) {
  const Action report = Bind(this, [this, operateType] {
    SendLookAdRecode(operateType, AdvertisementCallback::mPlayType(),
                     AdvertisementCallback::Instance().mPlatformType);
  });
  // The new callback goes in before the video is asked for, because the report copies adAction
  // when it sends. If the video is refused, the callback that was there before goes back, so a
  // video already playing keeps its own listener.
  Callback<bool> playing = std::exchange(adAction, std::move(then));
  if (!AdManager::Instance().PlayRewarded(operateType, report)) adAction = std::move(playing);
}

void LevelManager::SendLookAdRecode(protocol::AdvertOperateType operateType, protocol::PlayType playType,
                                    protocol::PlatformType platformType) {
  protocol::ReportAdvertRecord_C2S report = AdManager::Instance().RewardReport(operateType);
  report.set_platform_type(AdManager::GetAdtypeADS(AdvertisementCallback::mAdType(), platformType));
  report.set_playtype(playType);
  report.set_countryid(fmt::underlying(curClickData->countryId));
  report.set_gamelevel(curClickData->levelId);
  // The level and the callback are copied into the reply step, so a new choice or a new video
  // before the answer cannot redirect this reward. The callback runs last, when the gold and the
  // record are already booked, since it may go straight on to a start.
  transaction::SendEarned(
      Request(report).OnReply(Unowned([level = curClickData, then = adAction](const Msg_S2C& reply) {
        LogUtils::Log("收到广告记录返回");
        const protocol::ReportAdvertRecord_S2C& record = reply.reportadvertrecord();
        UserInfoModel::Instance().AddGoldNum(record.gold(), true);
        LevelManager::Instance().NoteVideoRecord(*level);
        level->isLookedAd = !record.success();
        then(record.success());
      })),
      nullptr);
}

void LevelManager::NoteVideoRecord(const LevelData& level) {
  videoRecords_[{level.countryId, level.levelId}] = statusSerial_;
}

// Needs a level that has passed CheckEnter. The reply is bound to that level, so choosing another
// one meanwhile does not change which level is entered.
void LevelManager::RequestStartGame() {
  protocol::RequestStartGame_C2S body;
  body.set_countryid(fmt::underlying(curClickData->countryId));
  body.set_gamelevel(curClickData->levelId);
  // The player has asked to play, and sees that the level is on its way.
  Request(body)
      .OneAtATime(starting_)
      .WithSpinner()
      .OnReply(Bind(this, &LevelManager::RequestStartGame_S2C, curClickData))
      .Send();
}

void LevelManager::RequestStartGame_S2C(const LevelDataPtr& level, const Msg_S2C& reply) {
  LogUtils::Log(fmt::format("请求到游戏记录Id{}", reply.requeststartgame().recordid()));
  if (level->countryId != curCountry) return;  // The player has travelled on.
  if (level->isNewUnlock)
    RedManager::Instance().SetRed(RedManager::GetCountryRed(curCountry).UnLockLevel, false);
  recordId = reply.requeststartgame().recordid();
  // The payment is used up only when the server has answered the start. After a failed start the
  // gate stays paid, and the next try needs no second video.
  if (IsGatePaid(*level)) paidGate_.reset();
  EnterGame(level);
}

bool LevelManager::SetCurLeveData(LevelDataPtr data) {
  if (data) {
    // Entering A and then B leaves B current and A last. Null then makes A current while lastData
    // stays A, so a second null changes nothing: the way back is one step deep.
    lastData = std::exchange(curlevelData, std::move(data));
  } else if (lastData) {
    curlevelData = lastData;
  } else {
    LogUtils::LogError("非法进入关卡,没有上一次进入记录，自动跳转到关卡选择页");
    NodeManager::OpenFloatNode<LevelNode>();
    return false;
  }
  // These two copies must follow curlevelData, so a level should be made current through this
  // method and not by setting the field.
  curLevelId = curlevelData->levelId;
  curLevelType = curlevelData->levelType;
  return true;
}

void LevelManager::EnterGame(LevelDataPtr data) {
  if (!SetCurLeveData(std::move(data))) return;
  // The map name is written into the level's own record. The check for an empty list comes first
  // because front() needs an element.
  if (curLevelType == LevelType::TEACH && !curlevelData->mapIds.empty()) {
    curlevelData->mapIds.front() = curlevelData->teachType == TeachType::TEACH4 ? kLastLessonMap : kLessonMap;
  }
  // Set before Init, so that the handler is in place whenever the checker raises its event. If
  // Init fails, the step back is taken only when there is a last level, because SetCurLeveData
  // would otherwise open the level screen.
  CheckerManager::Instance().event = Bind(this, &LevelManager::OpenNode);
  // A level whose maps cannot be read never begins, and the screen on show goes on with its own.
  if (!CheckerManager::Instance().Init() && lastData) SetCurLeveData(nullptr);
}

void LevelManager::OpenNode() { NodeManager::OpenFloatNode(PlayScreenOf(*curlevelData)); }

void LevelManager::EnterTeach() {
  // A second entry would push the lesson itself into lastData, and the paused level could no
  // longer be restored.
  if (IsReviewingTeach()) return;
  LogUtils::Log("<color=yellow><i>================开始进入教学关</i></color>");
  // A fresh record is made each time and recognised by its pointer, so the same lesson played from
  // the level list is not taken for a review.
  reviewedLesson_ = std::make_shared<LevelData>(LevelData{.countryId = curCountry,
                                                          .levelType = LevelType::TEACH,
                                                          .teachType = TeachType::TEACH1,
                                                          .mapIds = {kLessonMap}});
  SetCurLeveData(reviewedLesson_);
  OpenNode();  // No map is loaded, so the paused board keeps its own.
}

void LevelManager::LeaveTeach() {
  // Without this check, a call outside a review would swap the current level for the one before
  // it.
  if (IsReviewingTeach()) SetCurLeveData(nullptr);
}

void LevelManager::EneterNextLevel(Action enterAction) {
  // Replaces whatever handler refreshLevel had, and must do so before the request goes out. The
  // level current now is remembered as the finished one, so the continuation can tell whether the
  // player has moved on.
  refreshLevel = Bind(this, &LevelManager::EnterLevelAfter, curlevelData, std::move(enterAction));
  // A refusal and a lost connection have their common tips; an answer that made no sense, or none, this.
  RequestGameLevelStatus(Unowned([](int code) {
                           if (code == Request::kNoAnswer) tips::Notice(text::kLevelsNotLoaded);
                         }),
                         /*isWaitedFor=*/true);
}

void LevelManager::EnterLevelAfter(const LevelDataPtr& finished, const Action& enterAction) {
  // A double tap asks for two refreshes, and only the first may go on.
  if (starting_ || finished != curlevelData) return;
  // At the end of the country this is the finished level itself, which then passes through the
  // same checks. Null means that the finished level is not in the current country.
  const LevelDataPtr next = GetNextLevel(finished);
  if (!next) return;
  // CheckEnter looks at the level's own lock and not at its area, so the area has to be tested
  // first.
  if (IsAreaLocked(*next)) return OfferArea(*next);
  if (!CheckEnter(next)) return;
  // With a video gate, enterAction waits for the video too, and the screen it may change stays
  // until then.
  CheckPlayAd(Bind(this, [this, enterAction] {
    enterAction();
    RequestStartGame();
  }));
}

void LevelManager::OfferArea(const LevelData& level) {
  tips::Notice(text::kNextAreaLocked);
  // Set before the level screen opens, because the screen reads it when it has loaded.
  shownArea = level.blockId;
  NodeManager::OpenFloatNode<LevelNode>();
}

LevelDataPtr LevelManager::GetNextLevel(const LevelDataPtr& data) const {
  const Levels& levels = CurLevels();
  const auto found = levels.find(data->levelId);
  if (found == levels.end()) return nullptr;
  // Special levels and those out of reach are passed over: after normal level 5, with 6 special,
  // comes 7. Locked levels are not skipped, so CheckEnter can tell the player about them.
  const auto next = std::find_if(std::next(found), levels.end(), [](const auto& entry) {
    return entry.second->levelType != LevelType::SPECIAL && !LevelProgress::IsOutOfReach(*entry.second);
  });
  return (next == levels.end() ? found : next)->second;
}

LevelDataPtr LevelManager::GetFinalLevel() const {
  LevelDataPtr last;
  for (const LevelDataPtr& level : CurLevels().records()) {
    // Later matches overwrite earlier ones, so the last in the order of play remains, or null if
    // none qualifies.
    if (level->levelType == LevelType::NORMAL && !LevelProgress::IsOutOfReach(*level)) last = level;
  }
  return last;
}

bool LevelManager::CheckFinalLevel(const LevelDataPtr& data) const {
  const LevelDataPtr last = GetFinalLevel();
  return last && last->levelId == data->levelId;
}

int LevelManager::GetIndexOnDic(int key, const Levels& levels) {
  // With keys 10, 11 and 12, key 12 gives 2, and the absent key 13 gives 3, because find returns
  // the end.
  return static_cast<int>(levels.find(key) - levels.begin());
}

int LevelManager::GetMaxLevelId(const LevelStatuses& statuses) {
  // The empty case is handled apart because std::ranges::max needs at least one element.
  return statuses.empty() ? 0 : std::ranges::max(statuses, {}, &protocol::LevelStatus::gamelevel).gamelevel();
}

std::vector<HandbookDataPtr>& LevelManager::SortHandbook(std::vector<HandbookDataPtr>& pictures) {
  // Sorts the caller's vector in place and returns that same vector, not a copy.
  return SortBy(pictures, &HandbookData::index);
}

LevelManager::LevelStatuses& LevelManager::SortLevelStatus(LevelStatuses& statuses) {
  return SortBy(statuses, &protocol::LevelStatus::gamelevel);
}
