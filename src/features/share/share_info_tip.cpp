#include "features/share/share_info_tip.h"

#include "util/format.h"
#include "util/parse.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(ShareInfoTip);

namespace {

constexpr int kDaysHoursMinutes = 1;

}  // namespace

void ShareInfoTip::Show(const CountryData& data) {
  object().SetActive(true);
  playTimeText_->SetText(
      RuntimeTool::RevertToTime(ParseNumber<int64_t>(data.playTime).value_or(0), kDaysHoursMinutes));
  unLockHandbookText_->SetText(fmt::format("{}/{}", data.picCurNum, data.picNum));
  getStarText_->SetText(fmt::format("{}/{}", data.starCurNum, data.starNum));
}
