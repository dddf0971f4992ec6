/*
 * Draws one country's page from its record in `data` and acts on what the player does there. Init
 * wires the tab and the buttons, then draws; choosing the tab makes TrackNode ask for the record.
 * Light changes the record once the server has answered, and LightResult redraws from it. Share
 * passes a picture of the page on to ShareNode.
 */
#include "features/footprints/track_panel.h"

#include <fmt/format.h>

#include "features/share/share_node.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/common.h"
#include "text/footprints.h"
#include "util/ui_utils.h"
#include "world/play_time_label.h"

REGISTER_COMPONENT(TrackPanel);

namespace {

constexpr const char* kLightOn = "enable";

}  // namespace

void TrackPanel::Init() {
  // Taking the panel's own handler off first keeps a second Init from subscribing it twice, which
  // would ask twice for each choice of the tab.
  tab_->onValueChanged.Remove(this);
  tab_->onValueChanged += Bind(this, &TrackPanel::OnTabChanged);
  clickLock_->SetActive(data->isLock);
  // MOXIGE keeps the colour its icon already has, locked or not.
  if (data->countryId != CountryEnum::MOXIGE) icon_->SetColor(data->isLock ? Color::Black() : Color::White());

  OnClick(clickLock_, [] { tips::Notice(text::kFootprintsCountryLocked); });
  OnClick(btnLightMapHelp_, [] { tips::Alert({.text = text::kLightMapHelp}); });
  OnClick(btnSouvenirHelp_, [] { tips::Alert({.text = text::kSouvenirHelp}); });
  OnClick(btnShare_, Bind(this, &TrackPanel::Share));
  OnClick(clickLigth_, Bind(this, &TrackPanel::Light));
  RefreshView();
}

// The tab reports being left as well as being chosen. `curCountry` must be set before
// RequestTrack, which asks for that country.
void TrackPanel::OnTabChanged(bool isOn) {
  if (!isOn) return;
  content_->rect().SetAnchoredPosition(Vec2(0));
  trackNode_->curCountry = data->countryId;
  trackNode_->RequestTrack();
}

void TrackPanel::RefreshView() {
  playTimeText_->SetText(PlayTimeLabel(data->playTime));
  starNumText_->SetText(fmt::format("{}/{}", data->starCurNum, data->starNum));
  picNumText_->SetText(fmt::format("{}/{}", data->picCurNum, data->picNum));
  LightResult();
}

// One of the three light states shows, and `isLight` wins: with `isLight` false and `isCanLight`
// true, the button shows over the dark map.
void TrackPanel::LightResult() {
  lightSelect_->SetActive(data->isLight);
  clickLigth_->SetActive(!data->isLight && data->isCanLight);
  lightNormal_->SetActive(!data->isLight && !data->isCanLight);
  mapLight_->SetActive(data->isLight);
  mapDark_->SetActive(!data->isLight);
}

void TrackPanel::Light() {
  protocol::ReportResetCountryInfo_C2S body;
  body.set_countryid(static_cast<int>(data->countryId));
  body.set_switchlight(kLightOn);
  // The map lights up on the answer, and the player sees that it is awaited.
  Request(body)
      .OneAtATime(lighting_)
      .WithSpinner()
      .OnReply(Unowned([country = data] {
        // LightResult reads both flags, so this handler is added ahead of it.
        country->isLight = true;
        country->isCanLight = false;
      }))
      .OnReply(Bind(this, &TrackPanel::LightResult))
      .OnFailure(Bind(trackNode_, &TrackNode::ReportFailure, "设置失败"))
      .Send();
}

void TrackPanel::Share() {
  // A list still gliding would shift the page while its picture is taken.
  content_->GetInParents<ScrollView>()->StopMovement();
  // The scroll position is read here, as the callback is bound, so that SharePicture can put it
  // back.
  UIUtils::PrintScreenLong(content_, 0, content_->parent()->rect().height(),
                           Bind(this, &TrackPanel::SharePicture, content_->rect().anchoredPosition()),
                           {trackNode_->top, btnShare_});
}

void TrackPanel::SharePicture(Vec2 scrolledTo, const engine::Picture& page) {
  content_->rect().SetAnchoredPosition(scrolledTo);
  ShareNode::OpenSharePanelForPrintScreen(std::string(ConstantUtils::ShareName) + "MainNode", page,
                                          text::kAppName, text::kShareInvitation, nullptr, nullptr,
                                          /*isShowShareImg=*/false,
                                          /*isPlayBgAinm=*/false, /*isSave=*/false);
}
