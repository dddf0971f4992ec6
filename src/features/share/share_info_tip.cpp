/*
 * Fills a country's record with the play time and two counts of current against total: 3 of 10
 * pictures reads "3/10".
 */
#include "features/share/share_info_tip.h"

#include "util/format.h"
#include "world/play_time_label.h"

REGISTER_COMPONENT(ShareInfoTip);

void ShareInfoTip::Show(const CountryData& data) {
  object().SetActive(true);
  playTimeText_->SetText(PlayTimeLabel(data.playTime));
  unLockHandbookText_->SetText(fmt::format("{}/{}", data.picCurNum, data.picNum));
  getStarText_->SetText(fmt::format("{}/{}", data.starCurNum, data.starNum));
}
