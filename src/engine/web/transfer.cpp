#include "engine/web/transfer.h"

#include <algorithm>
#include <optional>

#include <arpa/inet.h>
#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/utf8.h"

namespace engine {
namespace {

using Result = WebResponse::Result;

constexpr long kReceiveBufferBytes = 256 << 10;
constexpr long kMaxRedirects = 8;
constexpr int kDozeMilliseconds = 10;

bool IsGood(int status) { return status / 100 == 2; }
bool IsRedirect(int status) { return status / 100 == 3 && status != 304; }

/// The scheme, host and port, with the port the scheme implies where none is written.
std::optional<std::string> OriginOf(const char* url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK) return std::nullopt;
  std::string origin;
  for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return std::nullopt;
    origin += utf8::ToLower(text) + ' ';
    curl_free(text);
  }
  return origin;
}

/// Whether curl looks the host's name up, in a thread of its own: it takes an address written out, and this
/// computer's name, as they are.
bool LooksUpTheName(const std::string& url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  char* text = nullptr;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_HOST, &text, 0) != CURLUE_OK) {
    return false;  // Refused before anything is looked up.
  }
  std::string host = utf8::ToLower(text);
  curl_free(text);
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  in6_addr address;
  return inet_pton(AF_INET, host.c_str(), &address) != 1 &&
         inet_pton(AF_INET6, host.c_str(), &address) != 1 && host != "localhost" &&
         !host.ends_with(".localhost");
}

// The error log knows these words, and leaves out what is only a bad connection.
std::string Describe(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    default:
      return curl_easy_strerror(code);
  }
}

}  // namespace

TransferSet::TransferSet() { multi_.reset(curl_multi_init()); }

void TransferSet::Drive() {
  int count = 0;
  curl_multi_perform(multi_.get(), &count);
  while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &count)) {
    void* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    static_cast<Transfer*>(transfer)->Finish(message->data.result);
  }
}

void TransferSet::Doze() { curl_multi_poll(multi_.get(), nullptr, 0, kDozeMilliseconds, nullptr); }

Transfer::Transfer(std::shared_ptr<TransferSet> set, WebRequest request, double now, WebSink sink)
    : request_(std::move(request)), sink_(std::move(sink)), started_(now), lastMoved_(now) {
  if (set) Begin(std::move(set), now);
}

void Transfer::Begin(std::shared_ptr<TransferSet> set, double now) {
  if (done_) return;
  set_ = std::move(set);
  started_ = lastMoved_ = now;
  easy_.reset(curl_easy_init());
  for (const auto& [name, value] : request_.headers) {
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    if (line.find_first_of("\r\n") != std::string::npos) {
      End(Result::NetworkError, "a header holds a line break");
      return;
    }
    headers_.reset(curl_slist_append(headers_.release(), line.c_str()));
  }
  // Takes out what curl would add by itself: a pause before the body, and a guess at its type.
  headers_.reset(curl_slist_append(headers_.release(), "Expect:"));
  if (!request_.headers.contains("Content-Type")) {
    headers_.reset(curl_slist_append(headers_.release(), "Content-Type:"));
  }
  Configure();
  curl_multi_add_handle(set_->multi_.get(), easy_.get());
  running_ = true;
}

Transfer::~Transfer() { LetGoOfHandle(); }

void Transfer::LetGoOfHandle() {
  if (!easy_) return;
  if (running_ && LooksUpTheName(request_.url)) {
    // Once an address was found, the look-up is over; before, it may still run after the handle goes.
    const char* address = nullptr;
    curl_easy_getinfo(easy_.get(), CURLINFO_PRIMARY_IP, &address);
    if (!address || !*address) NetworkUse::KeepForGood();
  }
  curl_multi_remove_handle(set_->multi_.get(), easy_.get());
  easy_.reset();
  headers_.reset();
  // What is done holds the library no longer, however long its answer is kept.
  set_.reset();
}

void Transfer::Configure() {
  const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(easy_.get(), option, value); };
  set(CURLOPT_URL, request_.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, where their target can be checked (`MayFollow`).
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_QUICK_EXIT, 1L);  // Or giving up would wait for a name look-up that hangs.
  set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  set(CURLOPT_USERAGENT, fmt::format("Pelmora/{}", Engine::Version()).c_str());
  set(CURLOPT_HTTPHEADER, headers_.get());
  set(CURLOPT_PRIVATE, this);
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  // Refuses at once an answer that says it is larger; `Take` counts what one that does not say brings, and
  // for a sink, which hears the length, weighs what it says.
  if (!sink_.write) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.bodyLimit));
  if (IsLoopbackUrl(request_.url)) set(CURLOPT_PROXY, "");
  if (request_.method == "GET") return;

  // On a reused connection that breaks, curl sends the request again, and a purchase would count twice.
  set(CURLOPT_FRESH_CONNECT, 1L);
  set(CURLOPT_FORBID_REUSE, 1L);
  set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
  set(CURLOPT_POSTFIELDS, request_.body.data());
  if (request_.method != "POST") set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
}

void Transfer::CheckTimeouts(double now) {
  if (done_) return;
  curl_off_t received = 0, sent = 0;
  if (easy_) {
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
  }
  if (std::exchange(moved_, received + sent) != received + sent) lastMoved_ = now;

  const auto passed = [now](double since, double limit) { return limit > 0 && now - since >= limit; };
  if (passed(started_, request_.timeout) || passed(lastMoved_, request_.idleTimeout)) {
    End(Result::TimedOut, "Request timeout");
  }
}

void Transfer::End(Result result, std::string error) {
  LetGoOfHandle();
  response_.result = result;
  response_.error = std::move(error);
  done_ = true;
}

size_t Transfer::OnBody(char* bytes, size_t, size_t count, void* self) {
  return static_cast<Transfer*>(self)->Take({bytes, count}) ? count : CURL_WRITEFUNC_ERROR;
}

void Transfer::ReadHead() {
  long status = 0;
  curl_off_t length = -1;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  response_.status = static_cast<int>(status);
  if (length >= 0) response_.contentLength = length;
  for (curl_header* header = nullptr;
       (header = curl_easy_nextheader(easy_.get(), CURLH_HEADER, -1, header));) {
    response_.headers[utf8::ToLower(header->name)] = header->value;
  }
}

bool Transfer::Take(std::string_view piece) {
  const bool first = !std::exchange(bodyBegan_, true);
  if (first) ReadHead();
  const bool isKept = !sink_.write || !IsGood(response_.status);
  taken_ += piece.size();
  // A sink's bytes count as well: what an answer that gives no length, or a false one, writes to the disk
  // is bounded too. The body of a failure, which a sink does not take, stays in memory as any other.
  const size_t bound = sink_.write && isKept ? std::min(request_.bodyLimit, WebRequest::kDefaultBodyLimit)
                                             : request_.bodyLimit;
  const auto said = static_cast<size_t>(response_.contentLength.value_or(0));
  if ((tooLarge_ = taken_ > bound || (first && said > bound))) return false;
  if (isKept) {
    response_.body += piece;
    return true;
  }
  try {
    refused_ = (first && sink_.begin && !sink_.begin(response_)) || !sink_.write(piece);
  } catch (...) {
    sinkFailure_ = std::current_exception();  // It must not unwind through curl.
    refused_ = true;
  }
  return !refused_;
}

bool Transfer::MayFollow(const char* target) const {
  // A request's body, and whatever a header carries, are for the server that it was sent to.
  if (request_.method != "GET" || !target || redirects_ >= kMaxRedirects) return false;
  const std::optional<std::string> origin = OriginOf(target);
  return origin && origin == OriginOf(request_.url.c_str());
}

void Transfer::Redirect() {
  const char* target = nullptr;
  curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_URL, &target);
  if (!MayFollow(target)) {
    return End(Result::NetworkError, fmt::format("HTTP/1.1 {} to {} is not followed", response_.status,
                                                 target ? target : "nowhere"));
  }
  ++redirects_;
  curl_multi_remove_handle(set_->multi_.get(), easy_.get());
  curl_easy_setopt(easy_.get(), CURLOPT_URL, target);  // Copied, so that the answer's own may go.
  response_ = {};
  taken_ = 0;
  bodyBegan_ = false;
  curl_multi_add_handle(set_->multi_.get(), easy_.get());
  running_ = true;
}

void Transfer::Finish(CURLcode code) {
  running_ = false;
  if (!bodyBegan_) Take("");
  if (refused_) return End(Result::Cancelled, "Request aborted");
  if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    response_.tooLarge = true;
    return End(Result::NetworkError, fmt::format("The answer is larger than {} bytes", request_.bodyLimit));
  }
  if (code != CURLE_OK) return End(Result::NetworkError, Describe(code));
  if (IsRedirect(response_.status)) return Redirect();
  if (!IsGood(response_.status)) return End(Result::HttpError, fmt::format("HTTP/1.1 {}", response_.status));
  End(Result::Success, "");
}

}  // namespace engine
