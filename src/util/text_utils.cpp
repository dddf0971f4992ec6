/*
 * Rolls a number on a text by a routine on the root host, which redraws it at the end of each
 * frame and then calls the end action. One overload advances by a fixed share per frame, the other
 * by elapsed time.
 */
#include "util/text_utils.h"

#include <cctype>

#include "util/format.h"
#include "util/root_host.h"

namespace {

constexpr float kShareOfAFrame = 0.02f;

std::string FormatNumber(std::string format, double number) {
  constexpr std::string_view kFixed = "{0:F";
  const size_t at = format.find(kFixed), digit = at + kFixed.size();
  // A missing "{0:F" makes digit wrap around, so npos must be tested before digit is used.
  if (at == std::string::npos || digit + 1 >= format.size() || format[digit + 1] != '}' ||
      !std::isdigit(static_cast<unsigned char>(format[digit]))) {
    return Format(format, fmt::format("{:.7g}", number));
  }
  // The added 2 covers the digit and the closing brace: "{0:F2}" with 3.14159 becomes "3.14".
  return format.replace(at, kFixed.size() + 2, fmt::format("{:.{}f}", number, format[digit] - '0'));
}

void Show(const Ref<Text>& text, const std::string& format, double from, double to, float t) {
  // A text that has gone is skipped, but the roll goes on and still reaches its end action.
  if (text) text->SetText(FormatNumber(format, std::lerp(from, to, double{Clamp01(t)})));
}

Routine RollByFrames(Ref<Text> text, double from, double to, std::string format, Action endAction) {
  for (float t = 0; t < 1;) {
    co_yield Wait::EndOfFrame();
    Show(text, format, from, to, t += kShareOfAFrame);
  }
  endAction();
}

Routine RollByTime(Ref<Text> text, double to, float time, std::string format, Action endAction) {
  for (float remaining = time; remaining > 0;) {
    co_yield Wait::EndOfFrame();
    remaining -= Clock::DeltaTime();
    // With 0.5 of 2 seconds remaining, t is 0.75. The last frame may overshoot to more than 1,
    // which Show clamps.
    Show(text, format, 0, to, 1 - remaining / time);
  }
  endAction();
}

}  // namespace

void TextUtils::NumRollAnimation(const Ref<Text>& text, double num, std::string format, Action endAction,
                                 double startNum) {
  RootHost().StartRoutine(RollByFrames(text, startNum, num, std::move(format), std::move(endAction)));
}

void TextUtils::NumRollAnimation(const Ref<Text>& text, double num, float time, std::string format,
                                 Action endAction) {
  RootHost().StartRoutine(RollByTime(text, num, time, std::move(format), std::move(endAction)));
}
