// The advert layer's trace, which gives the error-log file the history of each advert.
#pragma once

#include <fmt/format.h>

#include "util/format.h"
#include "util/log_utils.h"

namespace ads {

template <class... Values>
void Trace(fmt::format_string<Values...> pattern, Values&&... values) {
  LogUtils::Note(fmt::format(pattern, std::forward<Values>(values)...));
}

}  // namespace ads
