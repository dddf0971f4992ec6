/*
 * Logs arriving requests and matches each against the faults that were ordered, in their order.
 * `Admit` takes a matching fault out of the list and waits out a stall itself; the other kinds are
 * returned for the caller to act on. One mutex guards the log, the faults and the counts. The
 * server is idle when as many requests are stalled as are being worked on, which is why a waiting
 * thread must hold a `Work`.
 */
#include "server/transport/traffic.h"

#include <algorithm>

#include "protocol/envelopes.h"
#include "server/transport/http.h"

namespace server {

bool Target::Matches(const ReceivedRequest& request) const {
  if (pathEnd_) return request.path.ends_with(*pathEnd_);
  if (!request.message) return false;
  // Without an id, every envelope but the heartbeat matches, so a periodic heartbeat does not use
  // up a fault meant for another request.
  return id_ ? request.message->protoid() == *id_ : request.message->protoid() != protocol::SYSTEM_HEART_C2S;
}

// A code that is no valid `ErrorCode` is taken for an HTTP status.
bool Fault::FailsTransport() const { return kind == Kind::Fail && !protocol::ErrorCode_IsValid(code); }

void Traffic::Order(const Target& target, Fault fault) {
  const std::scoped_lock lock(mutex_);
  faults_.emplace_back(target, std::move(fault));
}

void Traffic::Release() {
  const std::scoped_lock lock(mutex_);
  // Counted here and not by the woken threads, so that the server is no longer idle once this returns.
  stalled_ = 0;
  // A count and not a flag: a thread that began waiting at 4 wakes at 5, while one that starts
  // waiting afterwards remembers 5 and stays for the next release.
  ++releases_;
  released_.notify_all();
}

void Traffic::ClearFaults() {
  {
    const std::scoped_lock lock(mutex_);
    faults_.clear();
  }
  Release();
}

void Traffic::Close() {
  {
    const std::scoped_lock lock(mutex_);
    // Set before the release, so that the requests it wakes already see it in `Admit` and are
    // refused.
    closed_ = true;
  }
  ClearFaults();
}

bool Traffic::IsIdle() const {
  const std::scoped_lock lock(mutex_);
  return working_ == stalled_;
}

int Traffic::StalledCount() const {
  const std::scoped_lock lock(mutex_);
  return stalled_;
}

std::vector<ReceivedRequest> Traffic::Received() const { return Received(""); }

std::vector<ReceivedRequest> Traffic::Received(const Target& target) const {
  const std::scoped_lock lock(mutex_);
  std::vector<ReceivedRequest> found;
  std::ranges::copy_if(log_, std::back_inserter(found),
                       [&](const auto& entry) { return target.Matches(entry); });
  return found;
}

void Traffic::ForgetReceived() {
  const std::scoped_lock lock(mutex_);
  log_ = {};
}

Fault Traffic::Admit(const ReceivedRequest& request) {
  std::unique_lock lock(mutex_);
  if (keepLog_) log_.push_back(request);

  Fault fault;
  const auto due =
      std::ranges::find_if(faults_, [&](const auto& entry) { return entry.first.Matches(request); });
  if (due != faults_.end()) {
    fault = std::move(due->second);
    faults_.erase(due);
  }
  if (fault.kind == Fault::Kind::Stall) WaitForRelease(lock);
  // Read after the wait, since the port may have closed during the stall.
  return closed_ ? Fault{Fault::Kind::Fail, http::kUnavailable} : fault;
}

void Traffic::HoldReply() {
  std::unique_lock lock(mutex_);
  WaitForRelease(lock);
}

void Traffic::WaitForRelease(std::unique_lock<std::mutex>& lock) {
  ++stalled_;
  released_.wait(lock, [this, before = releases_] { return releases_ != before; });
}

Traffic::Work::Work(Traffic& traffic) : traffic_(traffic) {
  const std::scoped_lock lock(traffic_.mutex_);
  ++traffic_.working_;
}

Traffic::Work::~Work() {
  const std::scoped_lock lock(traffic_.mutex_);
  --traffic_.working_;
}

}  // namespace server
