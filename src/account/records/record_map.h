// Shared records by id, in the order of their table.
#pragma once

#include <memory>
#include <ranges>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <tsl/ordered_map.h>

#include "engine/log.h"

template <class Key, class Record>
class RecordMap : public tsl::ordered_map<Key, std::shared_ptr<Record>> {
 public:
  /// Null when there is no such record.
  std::shared_ptr<Record> Find(const Key& id) const {
    const auto found = this->find(id);
    return found == this->end() ? nullptr : found->second;
  }

  /// For an id that came from the server: one that the table lacks is logged, and the caller skips it.
  std::shared_ptr<Record> FindOrLog(const Key& id, std::string_view what) const {
    auto record = Find(id);
    if (record) return record;
    if constexpr (std::is_enum_v<Key>) {
      engine::LogWarning(fmt::format("No table has the {} {}", what, fmt::underlying(id)));
    } else {
      engine::LogWarning(fmt::format("No table has the {} {}", what, id));
    }
    return nullptr;
  }

  /// The records alone, in order; `records()[i]` is the one at that position.
  auto records() const { return this->values_container() | std::views::values; }
};
