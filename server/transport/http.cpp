#include "server/transport/http.h"

#include <fmt/format.h>
#include <httplib.h>

#include "server/transport/listener.h"

namespace server::http {
namespace {

/// Reads from the bytes of a request that has arrived whole, and keeps what is written.
class BufferStream : public httplib::Stream {
 public:
  explicit BufferStream(std::string_view request) : unread_(request) {}

  /// From now on what is written is kept back.
  void Hold() { held_ = reply_.bytes.size(); }
  Reply Take(size_t withheld) && {
    if (held_) reply_.withheld = std::min(withheld, reply_.bytes.size() - *held_);
    return std::move(reply_);
  }

  ssize_t read(char* bytes, size_t size) override {
    const size_t count = unread_.copy(bytes, size);
    unread_.remove_prefix(count);
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* bytes, size_t size) override {
    reply_.bytes.append(bytes, size);
    return static_cast<ssize_t>(size);
  }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  void get_remote_ip_and_port(std::string& ip, int&) const override { ip = kLoopback; }
  void get_local_ip_and_port(std::string& ip, int&) const override { ip = kLoopback; }
  socket_t socket() const override { return INVALID_SOCKET; }

 private:
  std::string_view unread_;
  Reply reply_;
  std::optional<size_t> held_;
};

struct Parser : httplib::Server {
  using Server::process_request;
};

/// Switches off what the library would otherwise do by itself, and badly for us.
void Prepare(httplib::Request& request) {
  request.ranges.clear();  // Its Content-Range is wrong for a range past the end.
  request.headers.erase("Accept-Encoding");
  request.headers.erase("Expect");  // The port has answered it before the body came.
  if (request.is_multipart_form_data()) return;
  request.headers.erase("Content-Type");  // It refuses a form above 8 KiB.
  // Without a length it would wait for the peer to close.
  if (!request.has_header("Content-Length")) request.set_header("Content-Length", "0");
}

/// Into one buffer of the size that the head declares, where the library's own would grow as it read. A
/// form of several parts goes into `parts`.
std::string ReadBody(const httplib::Request& request, const httplib::ContentReader& read,
                     httplib::MultipartFormDataItems& parts) {
  std::string body;
  if (request.is_multipart_form_data()) {
    read([&](const httplib::MultipartFormData& part) { return parts.push_back(part), true; },
         [&](const char* bytes, size_t size) { return parts.back().content.append(bytes, size), true; });
  } else {
    body.reserve(request.get_header_value<uint64_t>("Content-Length"));
    read([&](const char* bytes, size_t size) { return body.append(bytes, size), true; });
  }
  return body;
}

/// Takes the fields apart rather than copying them, since a body may be 32 MiB.
Request Convert(const httplib::Request& from, std::string body, httplib::MultipartFormDataItems parts) {
  Request request{from.method, from.path, from.get_header_value("Range"), std::move(body)};
  httplib::Params fields;
  if (from.method == "POST") httplib::detail::parse_query_text(request.body, fields);
  for (auto& [name, value] : fields) request.form.try_emplace(name, std::move(value));
  for (httplib::MultipartFormData& part : parts) request.form[part.name] = std::move(part.content);
  return request;
}

}  // namespace

Reply Exchange(std::string_view request, const std::function<Response(const Request&)>& handle) {
  BufferStream stream(request);
  size_t withheld = 0;
  const auto answer = [&](const httplib::Request& request, Request converted, httplib::Response& out) {
    Response response = handle(converted);
    if (response.cut && request.method != "HEAD") {
      stream.Hold();
      withheld = (response.body.size() + 1) / 2;
    }
    out.status = response.status;
    out.body = std::move(response.body);
    out.set_header("Content-Type", response.contentType);
    if (!response.contentRange.empty()) out.set_header("Content-Range", response.contentRange);
  };
  const httplib::Server::Handler route = [&](const httplib::Request& request, httplib::Response& out) {
    answer(request, Convert(request, request.body, {}), out);
  };
  const httplib::Server::HandlerWithContentReader routeWithBody =
      [&](const httplib::Request& request, httplib::Response& out, const httplib::ContentReader& read) {
        httplib::MultipartFormDataItems parts;
        std::string body = ReadBody(request, read, parts);
        answer(request, Convert(request, std::move(body), std::move(parts)), out);
      };

  Parser parser;
  parser.Get(".*", route).Post(".*", routeWithBody).Put(".*", routeWithBody);
  parser.set_payload_max_length(request.size());
  bool closed = false;
  parser.process_request(stream, /*close_connection=*/true, closed, Prepare);
  return std::move(stream).Take(withheld);
}

std::string Refusal(int status, std::string_view reason) {
  const std::map<int, std::string_view> kPhrases{{kBadRequest, "Bad Request"},
                                                 {kRequestTimeout, "Request Timeout"},
                                                 {kLengthRequired, "Length Required"},
                                                 {kTooLarge, "Payload Too Large"},
                                                 {kHeadTooLarge, "Request Header Fields Too Large"},
                                                 {kUnavailable, "Service Unavailable"}};
  const auto phrase = kPhrases.find(status);
  return fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: text/plain\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n{}",
      status, phrase == kPhrases.end() ? "Refused" : phrase->second, reason.size(), reason);
}

}  // namespace server::http
