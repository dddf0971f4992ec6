// HTTP and HTTPS requests: from a routine, with a callback, or blocking on a worker thread.
//
//   const WebCall call = WebRequest::Get(url).SetTimeout(10).Send();
//   co_yield call.Finished();
//   if (call.response().ok()) Use(call.response().body);
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/callback.h"
#include "engine/scene/routine.h"

namespace engine {

class Transfer;
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct WebResponse {
  enum class Result : uint8_t { Success, HttpError, NetworkError, TimedOut, Cancelled };

  bool ok() const { return result == Result::Success; }

  Result result = Result::NetworkError;
  int status = 0;                              ///< 0 when no answer came.
  std::string error;                           ///< What went wrong, for a log.
  std::map<std::string, std::string> headers;  ///< By lower-case name.
  std::optional<int64_t> contentLength;
  std::string body;
  bool tooLarge = false;  ///< Ended since its body said or proved to be larger than its bound.
};

/// A request under way. Letting go of the last copy abandons it.
class WebCall {
 public:
  explicit WebCall(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

  bool done() const;
  Wait Finished() const;
  /// Complete once it is done.
  const WebResponse& response() const;

 private:
  std::shared_ptr<Transfer> transfer_;
};

/// Takes the body of a good (2xx) answer piece by piece. Either function ends the transfer by returning false
/// or by throwing; what it throws reaches the caller.
struct WebSink {
  /// Once, before any piece, with the status and the headers.
  std::function<bool(const WebResponse&)> begin;
  std::function<bool(std::string_view piece)> write;
};

/// Certificates are verified, and only http and https are spoken. Only a GET follows a redirect, and only to
/// the same scheme, host and port: a body or a header is never carried to another server.
struct WebRequest {
  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, const FormFields& form);
  static WebRequest Put(std::string url, std::string bytes);

  WebRequest& SetHeader(std::string name, std::string value);
  /// For the whole request; 0 is none.
  WebRequest& SetTimeout(double seconds);
  /// For any stretch in which no byte moves.
  WebRequest& SetIdleTimeout(double seconds);
  /// Asks for the bytes from `offset` on. A server that obeys answers 206.
  WebRequest& SetRangeFrom(int64_t offset);
  /// The most bytes of an answer's body, whether it is kept in memory or a sink takes it: a download is
  /// given the size that its file should have. The body of an answer that is not good, which a sink never
  /// takes, is kept up to the default bound at most. A larger one ends the request as a network error,
  /// before a byte is taken where the answer says its length.
  WebRequest& SetBodyLimit(size_t bytes);

  /// Main thread. Its time-outs go by `Clock`. A sink runs on the main thread; what it throws ends the call
  /// as cancelled.
  [[nodiscard]] WebCall Send(WebSink sink = {}) const;
  /// The same; `done` runs once, at the start of a later frame.
  void Send(Callback<const WebResponse&> done) const;
  /// Any thread. Blocks until it is over or stopped. Its time-outs go by the wall clock.
  WebResponse Perform(const std::stop_token& stop = {}, WebSink sink = {}) const;

  std::string method;
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
  double timeout = 0;
  double idleTimeout = 30;
  size_t bodyLimit = kDefaultBodyLimit;

  static constexpr size_t kDefaultBodyLimit = 4 << 20;
};

/// Writes a good answer's body into `file` as it comes, with the folders that it needs, in place of memory.
/// Throws when it cannot.
WebSink WriteInto(std::filesystem::path file);

/// Percent-encodes all but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);
/// Whether the address names this very computer.
bool IsLoopbackUrl(const std::string& url);

/// Marks, while it lives, web work on another thread. `Perform` holds one; whoever starts a worker can hand
/// it another, which covers the time before and after.
class WebWork {
 public:
  WebWork();

  /// Blocks until no request is in flight, which keeps a manual clock from outrunning a server. False when
  /// `patience` ran out first.
  static bool WaitForAll(std::chrono::milliseconds patience);
  /// How many requests and workers are still under way.
  static int Count();

 private:
  std::shared_ptr<void> token_;
};

}  // namespace engine
