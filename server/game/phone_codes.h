// The codes that would go out by text message. They last minutes, so they live in memory.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace server {

/// A wrong or missing code is refused. Wrong guesses count even though their request is rolled back.
class PhoneCodes {
 public:
  /// Codes that have not expired, at most. A number asking for one beyond them is refused.
  static constexpr size_t kMostCodes = 10000;

  /// Replaces the number's earlier code.
  std::string Issue(const std::string& phone);
  void Check(const std::string& phone, const std::string& code);
  /// Checks the code and spends it.
  void Use(const std::string& phone, const std::string& code);
  const std::string& Last() const { return last_; }

 private:
  void ForgetSpent();

  struct Entry {
    std::string code;
    std::chrono::steady_clock::time_point expires;
    int guessesLeft = 0;
  };

  std::map<std::string, Entry> entries_;
  std::string last_;
};

}  // namespace server
