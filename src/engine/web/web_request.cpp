#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <future>

#include <arpa/inet.h>
#include <fmt/format.h>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/idle_memory.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/web/transfer.h"

namespace engine {
namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The main thread's requests, driven by the frames. The network library loads on a thread of its own once
/// the first frame is over: the start page makes its first request before it is drawn, and loading the
/// library then would hold up the loading of the GL driver and the window, which it must wait its turn
/// with. What is asked before it is ready waits for it. Once nothing has been in flight for a while, the
/// library is let go of, on a thread of its own again, with the memory it wrote (some 0.4 MiB), and the
/// next request loads it as the first did.
class WebClient : public Tracked {
 public:
  WebClient() {
    Engine::Current().frameBegins += Bind(this, &WebClient::BeginFrame);
    Engine::Current().frameEnds += Bind(this, [this] {
      if (!Drive()) LetGoWhenIdle();
    });
    // Transfers move only as the frames drive them.
    Engine::Current().nextWork += Bind(this, [this](double& next) {
      if (!started_.empty() || !awaited_.empty()) next = 0;
      if (set_) next = std::min(next, lastBusy_ + kIdleSeconds);
    });
  }

  std::shared_ptr<Transfer> Start(const WebRequest& request, WebSink sink = {}) {
    auto transfer = std::make_shared<Transfer>(set_, request, Clock::RealTime(), std::move(sink));
    started_.push_back(transfer);
    Drive(/*loadLibrary=*/false);
    return transfer;
  }

  void Start(const WebRequest& request, Callback<const WebResponse&> done) {
    awaited_.push_back({Start(request), std::move(done)});
  }

  /// False when nothing is left in flight.
  bool Drive(bool loadLibrary = true) {
    if (started_.empty()) return false;
    lastBusy_ = Clock::RealTime();
    if (!set_ && !Begin(loadLibrary)) return !started_.empty();
    set_->Drive();
    std::erase_if(started_, [](const std::weak_ptr<Transfer>& weak) {
      const auto transfer = weak.lock();
      if (transfer) transfer->CheckTimeouts(Clock::RealTime());
      return !transfer || transfer->done();
    });
    return !started_.empty();
  }

  void Doze() {
    if (set_) return set_->Doze();
    for (const std::future<void>* task : {&lettingGo_, &library_}) {
      if (task->valid()) return void(task->wait_for(std::chrono::milliseconds(kDozeMilliseconds)));
    }
  }
  int count() const { return static_cast<int>(started_.size()); }

 private:
  struct Awaited {
    std::shared_ptr<Transfer> transfer;
    Callback<const WebResponse&> done;
  };

  void BeginFrame() {
    Drive(/*loadLibrary=*/false);
    std::vector<Awaited> finished;
    for (Awaited& one : std::exchange(awaited_, {})) {
      (one.transfer->done() ? finished : awaited_).push_back(std::move(one));
    }
    for (const Awaited& one : finished) Guarded("a web reply", [&] { one.done(one.transfer->response()); });
  }

  /// Once the library is ready, starts what waited for it. A library that cannot be loaded ends the run.
  bool Begin(bool loadLibrary) {
    if (lettingGo_.valid()) {
      if (lettingGo_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
      lettingGo_.get();
    }
    if (!library_.valid() && loadLibrary) {
      library_ = std::async(std::launch::async, [] { NetworkLibrary().Find("curl_global_init"); });
    }
    if (!library_.valid() || library_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return false;
    }
    try {
      library_.get();
    } catch (...) {
      started_.clear();
      Engine::Current().Fail(std::current_exception());
      return false;
    }
    set_ = std::make_shared<TransferSet>();
    for (const std::weak_ptr<Transfer>& weak : started_) {
      if (const auto transfer = weak.lock()) transfer->Begin(set_, Clock::RealTime());
    }
    return true;
  }

  /// A while after the last request ended, lets go of the set, and of the library where no other thread's
  /// transfers hold it.
  void LetGoWhenIdle() {
    if (!set_ || Clock::RealTime() < lastBusy_ + kIdleSeconds) return;
    set_.reset();
    lettingGo_ = std::async(std::launch::async, [] {
      if (NetworkUse::LetGoIfUnused()) IdleMemory::LetGo();
    });
  }

  static constexpr int kDozeMilliseconds = 10;
  static constexpr double kIdleSeconds = 5;
  double lastBusy_ = 0;
  std::future<void> lettingGo_;
  std::future<void> library_;
  std::shared_ptr<TransferSet> set_;
  std::vector<std::weak_ptr<Transfer>> started_;
  std::vector<Awaited> awaited_;
};

/// Each `WebWork` holds a copy of the token.
struct WorkCounter {
  std::shared_ptr<void> token = std::make_shared<char>();
};

}  // namespace

bool WebCall::done() const { return transfer_->done(); }
const WebResponse& WebCall::response() const { return transfer_->response(); }

Wait WebCall::Finished() const {
  return Wait::Until([transfer = transfer_] { return transfer->done(); });
}

WebRequest WebRequest::Get(std::string url) { return {.method = "GET", .url = std::move(url)}; }

WebRequest WebRequest::Post(std::string url, const FormFields& form) {
  WebRequest request{.method = "POST", .url = std::move(url)};
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  for (const auto& [name, value] : form) {
    if (!request.body.empty()) request.body += '&';
    request.body += EscapeUrl(name) + '=' + EscapeUrl(value);
  }
  return request;
}

WebRequest WebRequest::Put(std::string url, std::string bytes) {
  return {.method = "PUT", .url = std::move(url), .body = std::move(bytes)};
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
  headers[std::move(name)] = std::move(value);
  return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
  timeout = seconds;
  return *this;
}

WebRequest& WebRequest::SetIdleTimeout(double seconds) {
  idleTimeout = seconds;
  return *this;
}

WebRequest& WebRequest::SetBodyLimit(size_t bytes) {
  bodyLimit = bytes;
  return *this;
}

WebRequest& WebRequest::SetRangeFrom(int64_t offset) {
  return SetHeader("Range", fmt::format("bytes={}-", offset));
}

WebCall WebRequest::Send(WebSink sink) const {
  return WebCall(Shared<WebClient>().Start(*this, std::move(sink)));
}

void WebRequest::Send(Callback<const WebResponse&> done) const {
  Shared<WebClient>().Start(*this, std::move(done));
}

WebResponse WebRequest::Perform(const std::stop_token& stop, WebSink sink) const {
  const WebWork work;
  const auto set = std::make_shared<TransferSet>();
  Transfer transfer(set, *this, WallSeconds(), std::move(sink));
  while (!transfer.done()) {
    set->Doze();
    if (stop.stop_requested()) transfer.End(WebResponse::Result::Cancelled, "Request aborted");
    set->Drive();
    transfer.CheckTimeouts(WallSeconds());
  }
  if (transfer.sinkFailure()) std::rethrow_exception(transfer.sinkFailure());
  return std::move(transfer.response());
}

WebSink WriteInto(std::filesystem::path file) {
  const auto stream = std::make_shared<std::ofstream>();
  return {.begin =
              [stream, file = std::move(file)](const WebResponse&) {
                std::filesystem::create_directories(file.parent_path());
                stream->open(file, std::ios::binary | std::ios::trunc);
                if (!*stream) throw std::runtime_error(file.string() + " cannot be written");
                return true;
              },
          .write =
              [stream](std::string_view piece) {
                if (!stream->write(piece.data(), std::ssize(piece)).flush()) {
                  throw std::runtime_error("the file cannot be written");
                }
                return true;
              }};
}

std::string EscapeUrl(std::string_view text) {
  std::string escaped;
  for (const unsigned char byte : text) {
    if ((byte < 0x80 && std::isalnum(byte)) ||
        std::string_view("-._~").find(byte) != std::string_view::npos) {
      escaped += static_cast<char>(byte);
    } else {
      escaped += fmt::format("%{:02X}", byte);
    }
  }
  return escaped;
}

bool IsLoopbackUrl(const std::string& url) {
  // Read here rather than by the network library, which the start would otherwise load for this alone.
  std::string_view rest = url;
  if (const size_t scheme = rest.find("://"); scheme < rest.find_first_of("/?#"))
    rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t user = rest.rfind('@'); user != std::string_view::npos) rest.remove_prefix(user + 1);
  size_t end = rest.find(':');
  if (rest.starts_with('[')) {
    end = rest.find(']') + 1;
    if (end == 0 || (end < rest.size() && rest[end] != ':')) return false;
  }
  const std::string host = utf8::ToLower(rest.substr(0, end));
  // A number for an address may be written in parts, as 127.1, or in hexadecimal.
  in_addr number;
  return host == "localhost" || host == "[::1]" ||
         (inet_aton(host.c_str(), &number) == 1 && ntohl(number.s_addr) >> 24 == 127);
}

WebWork::WebWork() : token_(Shared<WorkCounter>().token) {}

bool WebWork::WaitForAll(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  WebClient& client = Shared<WebClient>();
  while (client.Drive() || Shared<WorkCounter>().token.use_count() > 1) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Doze();
  }
  return true;
}

int WebWork::Count() {
  return Shared<WebClient>().count() + static_cast<int>(Shared<WorkCounter>().token.use_count()) - 1;
}

}  // namespace engine
