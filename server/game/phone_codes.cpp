/*
 * Keeps at most one code per phone number in a map, each with its expiry and the wrong guesses it
 * has left. Issue writes an entry, Check tests it, and Use tests and then erases it. Spent entries
 * are swept out before every check, but before an issue only when the map is full.
 */
#include "server/game/phone_codes.h"

#include "server/game/refusal.h"
#include "server/game/secrets.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kPhoneLength = 11;
constexpr int kCodeLength = 6;
constexpr int kGuesses = 5;
constexpr std::chrono::minutes kLifetime(5);

}  // namespace

std::string PhoneCodes::Issue(const std::string& phone) {
  Require(phone.size() == kPhoneLength && phone.find_first_not_of("0123456789") == std::string::npos,
          pb::ERROR_PHONE_SEND);
  // Every number that asks takes room until its code expires: past the bound, none is sent until some have.
  if (entries_.size() >= kMostCodes) ForgetSpent();
  // A number that already has an entry may still ask when the map is full, as replacing its code
  // takes no more room.
  Require(entries_.size() < kMostCodes || entries_.contains(phone), pb::ERROR_PHONE_SEND);
  last_ = RandomDigits(kCodeLength);
  entries_[phone] = {last_, Clock::now() + kLifetime, kGuesses};
  return last_;
}

void PhoneCodes::ForgetSpent() {
  std::erase_if(entries_, [](const auto& entry) {
    return entry.second.guessesLeft == 0 || entry.second.expires < Clock::now();
  });
}

void PhoneCodes::Check(const std::string& phone, const std::string& code) {
  ForgetSpent();
  Require(entries_.contains(phone), pb::ERROR_CODE_CHECK_NULL);
  Entry& entry = entries_[phone];
  // The fifth wrong guess brings this from 5 to 0. From then on even the right code gets
  // ERROR_CODE_CHECK_NULL, since ForgetSpent drops the entry first.
  if (entry.code != code) --entry.guessesLeft;
  Require(entry.code == code, pb::ERROR_CODE_CHECK_ERROR);
}

void PhoneCodes::Use(const std::string& phone, const std::string& code) {
  Check(phone, code);
  entries_.erase(phone);
}

}  // namespace server
