/*
 * Collects mistakes in a set behind one mutex. The set sorts by file, line and message and drops
 * exact repeats, so the report does not depend on which thread came first.
 */
#include "pack/mistakes.h"

namespace pack {

void Mistakes::Insert(const Where& where, std::string message) {
  std::scoped_lock lock(mutex_);
  found_.emplace(where.file.string(), where.line, std::move(message));
}

bool Mistakes::Any() const {
  std::scoped_lock lock(mutex_);
  return !found_.empty();
}

std::vector<std::string> Mistakes::Lines() const {
  std::scoped_lock lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [file, line, message] : found_) {
    lines.push_back(fmt::format("{}:{}: error: {}", file, line, message));
  }
  return lines;
}

}  // namespace pack
