// One request as curl sees it, and the set of them that one thread drives. Internal to engine/web.
#pragma once

#include <exception>
#include <memory>

#include <curl/curl.h>

#include "engine/library.h"
#include "engine/web/web_request.h"

namespace engine {

/// The network library, which is loaded when it is first called (`curl_library.cpp`).
Library& NetworkLibrary();

/// Holds the network library loaded, and set up for transfers, while it lives.
class NetworkUse {
 public:
  NetworkUse();
  ~NetworkUse();
  NetworkUse(const NetworkUse&) = delete;
  NetworkUse& operator=(const NetworkUse&) = delete;

  /// Keeps the library for the rest of the run: a name look-up that a transfer gave up on goes on in a
  /// thread of the library's own, in its code, and nothing tells when it ends.
  static void KeepForGood();
  /// Lets go of the library, and of the libraries and memory it brought, where nothing uses it; the next
  /// use loads it again. True if it did.
  static bool LetGoIfUnused();
};

class TransferSet {
 public:
  TransferSet();

  /// Moves whatever bytes can move without waiting.
  void Drive();
  /// Sleeps for a few milliseconds, or until there is something to drive.
  void Doze();

 private:
  friend class Transfer;
  NetworkUse use_;
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{nullptr, curl_multi_cleanup};
};

class Transfer {
 public:
  /// `now`, here and below, is in seconds on whichever clock the time-outs go by. Without a set, the
  /// transfer waits to `Begin`; its time-outs count from then, since until then it has not tried the network.
  Transfer(std::shared_ptr<TransferSet> set, WebRequest request, double now, WebSink sink = {});
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  void Begin(std::shared_ptr<TransferSet> set, double now);
  void CheckTimeouts(double now);
  void End(WebResponse::Result result, std::string error);

  bool done() const { return done_; }
  WebResponse& response() { return response_; }
  /// What the sink threw, if anything.
  std::exception_ptr sinkFailure() const { return sinkFailure_; }

 private:
  friend class TransferSet;

  static size_t OnBody(char* bytes, size_t, size_t count, void* self);
  void Configure();
  /// Takes the handle out of the set, and lets go of both.
  void LetGoOfHandle();
  void ReadHead();
  bool Take(std::string_view piece);
  void Finish(CURLcode code);
  /// Follows a GET to the same scheme, host and port; anything else ends the transfer.
  void Redirect();
  bool MayFollow(const char* target) const;

  std::shared_ptr<TransferSet> set_;
  WebRequest request_;
  WebSink sink_;
  WebResponse response_;
  std::exception_ptr sinkFailure_;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, curl_slist_free_all};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{nullptr, curl_easy_cleanup};
  double started_, lastMoved_;
  curl_off_t moved_ = 0;
  size_t taken_ = 0;  ///< Of the body.
  long redirects_ = 0;
  bool running_ = false;  ///< In the set, and curl has not finished it.
  bool bodyBegan_ = false;
  bool refused_ = false;
  bool tooLarge_ = false;
  bool done_ = false;
};

}  // namespace engine
