#include "server/transport/http.h"

#include <httplib.h>

namespace server::http {
namespace {

constexpr size_t kMaxBodySize = 32 * 1024 * 1024;

class ConnectionStream : public httplib::Stream {
 public:
  explicit ConnectionStream(Connection& connection) : connection_(connection) {}

  /// From now on what is written is kept back, for `SendAllBut`.
  void Hold() { held_.emplace(); }
  void SendAllBut(size_t count) {
    if (held_) connection_.Send(std::string_view(*held_).substr(0, held_->size() - count));
  }

  ssize_t read(char* bytes, size_t size) override {
    if (position_ == received_.size()) {
      received_ = connection_.Receive();
      position_ = 0;
    }
    const size_t count = received_.copy(bytes, size, position_);
    position_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* bytes, size_t size) override {
    if (held_) held_->append(bytes, size);
    return held_ || connection_.Send({bytes, size}) ? static_cast<ssize_t>(size) : -1;
  }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  void get_remote_ip_and_port(std::string& ip, int&) const override { ip = kLoopback; }
  void get_local_ip_and_port(std::string& ip, int&) const override { ip = kLoopback; }
  socket_t socket() const override { return connection_.Socket(); }

 private:
  Connection& connection_;
  std::string received_;
  size_t position_ = 0;
  std::optional<std::string> held_;
};

struct Parser : httplib::Server {
  using Server::process_request;
};

/// Switches off what the library would otherwise do by itself, and badly for us.
void Prepare(httplib::Request& request) {
  request.ranges.clear();  // Its Content-Range is wrong for a range past the end.
  request.headers.erase("Accept-Encoding");
  if (request.is_multipart_form_data()) return;
  request.headers.erase("Content-Type");  // It refuses a form above 8 KiB.
  // Without a length it would wait for the peer to close.
  if (!request.has_header("Content-Length")) request.set_header("Content-Length", "0");
}

Request Convert(const httplib::Request& from) {
  Request request{from.method, from.path, from.get_header_value("Range"), from.body};
  httplib::Params fields;
  if (from.method == "POST") httplib::detail::parse_query_text(from.body, fields);
  request.form.insert(fields.begin(), fields.end());
  for (const auto& [name, part] : from.files) request.form[name] = part.content;
  return request;
}

}  // namespace

void Exchange(Connection& connection, const std::function<Response(const Request&)>& handle) {
  ConnectionStream stream(connection);
  size_t withheld = 0;
  const httplib::Server::Handler route = [&](const httplib::Request& request, httplib::Response& out) {
    Response response = handle(Convert(request));
    if (response.cut && request.method != "HEAD") {
      stream.Hold();
      withheld = (response.body.size() + 1) / 2;
    }
    out.status = response.status;
    out.body = std::move(response.body);
    out.set_header("Content-Type", response.contentType);
    if (!response.contentRange.empty()) out.set_header("Content-Range", response.contentRange);
  };

  Parser parser;
  parser.Get(".*", route).Post(".*", route).Put(".*", route).set_payload_max_length(kMaxBodySize);
  bool closed = false;
  parser.process_request(stream, /*close_connection=*/true, closed, Prepare);
  stream.SendAllBut(withheld);
}

}  // namespace server::http
