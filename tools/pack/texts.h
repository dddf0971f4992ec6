// The rows of the language table, from content/text/ and from any step that brings texts of its own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/mistakes.h"

namespace pack {

struct TextRow {
  std::string name;  ///< "kConfirm".
  std::string id;    ///< Left empty, it is derived from the name.
  std::string chinese;
  std::string english;
  Where where;
};

/// Eleven digits that start with 9 and depend on the name alone. tools/text_ids.py derives the same.
std::string DeriveTextId(std::string_view name);

class Texts {
 public:
  explicit Texts(Mistakes& mistakes) : mistakes_(mistakes) {}

  /// Checks the row, and returns its id.
  std::string Add(TextRow row);

  /// The id of the row named "kName" or "text::kName".
  std::optional<std::string> IdOf(std::string_view name) const;
  bool HasId(const std::string& id) const { return byId_.contains(id); }

  const std::vector<TextRow>& Rows() const { return rows_; }

 private:
  Mistakes& mistakes_;
  std::vector<TextRow> rows_;
  std::map<std::string, size_t, std::less<>> byName_;
  std::map<std::string, size_t> byId_;
};

}  // namespace pack
