/*
 * Shows the countries' panels and the souvenirs, first from the shared records and then from the
 * server's answer. `Open` fills both and calls `RequestTrack`; the reply is written into the
 * records by `Record` and then drawn by `ShowCountry`. Panels and souvenir slots are matched to
 * records by position, so their order in the scene has to agree with that of the records.
 */
#include "features/footprints/track_node.h"

#include "account/global_data.h"
#include "features/footprints/track_panel.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/footprints.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "world/souvenir_item.h"

REGISTER_COMPONENT(TrackNode);
REGISTER_COMPONENT(TrackCountryItem);

namespace {

constexpr int kDaysHoursMinutes = 1;

void Record(CountryData& country, const protocol::RequestCountryInfo_S2C& info) {
  country.picCurNum = info.record().mapnumber();
  country.starCurNum = info.record().starnumber();
  country.playTime = RuntimeTool::RevertToTime(info.record().playtime(), kDaysHoursMinutes);
  country.isLight = info.islight();
  country.isCanLight = info.iscanlight();
  LogUtils::Log(fmt::format("{} 图鉴：{} 星星：{} 时长：{} 点亮：{} 可点亮：{}", country.name,
                            country.picCurNum, country.starCurNum, country.playTime, country.isLight,
                            country.isCanLight));
  // Only adds: a souvenir that the reply leaves out keeps the state it had.
  for (const int id : info.souvenirids()) {
    if (const auto souvenir = GlobalData::Instance().souvenirDatas.FindOrLog(std::to_string(id), "souvenir"))
      souvenir->isOwn = true;
  }
}

}  // namespace

void TrackNode::Init() {
  Node::Init();
  // Inactive ones are gathered too, since both lists are used by index and a hidden panel left out
  // would shift those after it.
  panels_ = main->GetAllInChildren<TrackPanel>(/*includeInactive=*/true);
  items_ = main->GetAllInChildren<SouvenirItem>(/*includeInactive=*/true);
  OnClick(btn_switchCountry_, Bind(this, [this] {
            RedManager::Instance().SetRed(RedType::Track, false);
            tabsPanel_->SetActive(true);
          }));
  OnClick(switchPnlMask_, Bind(tabsPanel_, &SceneObject::SetActive, false));
  tabsPanel_->SetActive(false);
}

void TrackNode::Open() {
  Node::Open();
  RedManager::Instance().SetRed(RedType::UnLockSouever_MOXIGE, false);
  RedManager::Instance().SetRed(RedType::Track, false);

  const auto countries = GlobalData::Instance().countryDatas.records();
  // Ends at the first static country, even if others follow: with the third of four records
  // static, only panels 0 and 1 are filled.
  for (size_t i = 0; i < std::min(panels_.size(), countries.size()) && !countries[i]->isStatic; ++i) {
    panels_[i]->data = countries[i];
    panels_[i]->Init();
  }
  const auto souvenirs = GlobalData::Instance().souvenirDatas.records();
  for (size_t i = 0; i < items_.size(); ++i) {
    // With 10 slots and 8 souvenirs, slots 8 and 9 are hidden and given no record.
    items_[i]->object().SetActive(i < souvenirs.size());
    if (i >= souvenirs.size()) continue;
    items_[i]->data = souvenirs[i];
    items_[i]->Init();
  }
  RequestTrack();
}

void TrackNode::RequestTrack() {
  protocol::RequestCountryInfo_C2S body;
  body.set_countryid(static_cast<int>(curCountry));
  LogUtils::Log(fmt::format("请求足迹：{}", body.countryid()));
  // The reply names no country, and the player may have turned to another by the time it comes.
  const CountryDataPtr country = GlobalData::Instance().countryDatas.at(curCountry);
  // The first handler needs only the record, so the answer is kept even if this screen is gone;
  // the second draws on the screen and is bound to it.
  Request(body)
      .OnReply(Unowned(
          [country](const protocol::Msg_S2C& reply) { Record(*country, reply.requestcountryinfo()); }))
      .OnReply(Bind(this, &TrackNode::ShowCountry, curCountry))
      .OnFailure(Bind(this, &TrackNode::ReportFailure, "请求信息失败"))
      .Send();
}

void TrackNode::ShowCountry(CountryEnum country) {
  for (const Ref<SouvenirItem>& item : items_) {
    // Slots beyond the last souvenir were never given a record to draw.
    if (item->data) item->RefreshView();
  }
  RedManager::Instance().SetRed(RedManager::GetCountryRed(country).UnLockSouever, false);
  // Countries are numbered from 1 and panels from 0, so country 3 is panel 2.
  panels_.at(static_cast<int>(country) - 1)->RefreshView();
  // A late answer for a country the player has turned away from still updates its panel, but
  // leaves the tabs open.
  if (country == curCountry) tabsPanel_->SetActive(false);
}

void TrackNode::ReportFailure(const char* logLine) const {
  LogUtils::Log(logLine);
  // The failure is logged in either case, but a player who is already leaving the screen is not
  // shown an alert about it.
  if (!isClosing()) tips::Alert({.text = text::kFootprintsFailed});
}
