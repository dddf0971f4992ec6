// What is wrong in content/, gathered so that one run reports all of it.
#pragma once

#include <compare>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace pack {

/// A place in a source file.
struct Where {
  std::filesystem::path file;
  int line = 1;

  std::string ToString() const { return fmt::format("{}:{}", file.string(), line); }
};

/// Safe from any thread.
class Mistakes {
 public:
  template <class... Args>
  void Add(const Where& where, fmt::format_string<Args...> format, Args&&... args) {
    Insert(where, fmt::format(format, std::forward<Args>(args)...));
  }

  bool Any() const;

  /// "FILE:LINE: error: MESSAGE", by file and line.
  std::vector<std::string> Lines() const;

 private:
  void Insert(const Where& where, std::string message);

  mutable std::mutex mutex_;
  std::set<std::tuple<std::string, int, std::string>> found_;
};

}  // namespace pack
