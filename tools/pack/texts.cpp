#include "pack/texts.h"

#include <cstdint>
#include <set>

#include "pack/strings.h"

namespace pack {
namespace {

/// The numbers of a text's "{0}" placeholders.
std::set<int> Placeholders(std::string_view text) {
  std::set<int> numbers;
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const size_t end = text.find_first_of(":,}", open);
    if (const auto number = ParseInt(text.substr(open + 1, end - open - 1))) numbers.insert(*number);
  }
  return numbers;
}

}  // namespace

std::string DeriveTextId(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
  for (const unsigned char c : name) hash = (hash ^ c) * 0x100000001B3;
  return fmt::format("9{:010}", hash % 10'000'000'000);
}

std::string Texts::Add(TextRow row) {
  if (row.id.empty()) row.id = DeriveTextId(row.name);
  if (!DecodeUtf8(row.id + row.chinese + row.english)) {
    mistakes_.Add(row.where, "the text is not UTF-8");
    return row.id;
  }
  if (row.chinese.empty() || row.english.empty()) {
    mistakes_.Add(row.where, "{} needs both a Chinese and an English text", row.name);
  } else if (Placeholders(row.chinese) != Placeholders(row.english)) {
    mistakes_.Add(row.where, "the two texts of {} differ in their placeholders", row.name);
  }

  if (const auto [named, isNewName] = byName_.emplace(row.name, rows_.size()); !isNewName) {
    mistakes_.Add(row.where, "the name {} is taken, at {}", row.name, rows_[named->second].where.ToString());
  } else if (const auto [keyed, isNewId] = byId_.emplace(row.id, rows_.size()); !isNewId) {
    const TextRow& other = rows_[keyed->second];
    mistakes_.Add(row.where, "the id {} is taken by {}, at {}", row.id, other.name, other.where.ToString());
  }
  return rows_.emplace_back(std::move(row)).id;
}

std::optional<std::string> Texts::IdOf(std::string_view name) const {
  constexpr std::string_view kPrefix = "text::";
  if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  const auto found = byName_.find(name);
  if (found == byName_.end()) return std::nullopt;
  return rows_[found->second].id;
}

}  // namespace pack
