// The advert layer's log lines.
#pragma once

#include <string_view>

#include <fmt/format.h>

#include "engine/log.h"

namespace ads {

/// Stands where an error has its place of origin, and tells a trace from a real error.
inline constexpr std::string_view kTracePlace = "the advert trace";

/// Written at error level, so that the error-log file holds each advert's history.
template <class... Values>
void Trace(fmt::format_string<Values...> pattern, Values&&... values) {
  engine::Log(engine::LogType::Error, fmt::format(pattern, std::forward<Values>(values)...), kTracePlace);
}

}  // namespace ads
