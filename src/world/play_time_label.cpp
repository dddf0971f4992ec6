#include "world/play_time_label.h"

#include "framework/translate.h"
#include "text/hub.h"
#include "util/parse.h"
#include "util/runtime_tool.h"

std::string PlayTimeLabel(std::string playTime) {
  constexpr int kDaysHoursMinutes = 1;
  if (const auto seconds = ParseNumber<int64_t>(playTime))
    playTime = RuntimeTool::RevertToTime(*seconds, kDaysHoursMinutes);
  // A duration comes with Chinese units, which are the ids of these texts.
  for (const char* unit : {text::kUnitDays, text::kUnitHours, text::kUnitMinutes})
    playTime = ReplaceAll(playTime, unit, Translate(unit));
  return playTime;
}
