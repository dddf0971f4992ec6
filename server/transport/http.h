// One HTTP exchange, from the request's bytes to the reply's. The library parses and formats; it owns no
// socket or thread.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace server::http {

inline constexpr int kOk = 200;
inline constexpr int kPartialContent = 206;
inline constexpr int kBadRequest = 400;
inline constexpr int kNotFound = 404;
inline constexpr int kRequestTimeout = 408;
inline constexpr int kLengthRequired = 411;
inline constexpr int kTooLarge = 413;
inline constexpr int kRangeNotSatisfiable = 416;
inline constexpr int kHeadTooLarge = 431;
inline constexpr int kInternalError = 500;
inline constexpr int kUnavailable = 503;

struct Request {
  std::string method;
  std::string path;   ///< Decoded, without the query.
  std::string range;  ///< The Range header, which the handler must apply itself.
  std::string body;
  std::map<std::string, std::string> form;
};

struct Response {
  int status = kOk;
  std::string body;
  std::string contentType = "text/plain";
  std::string contentRange;
  bool cut = false;  ///< Announces the whole body, but sends half.
};

/// What goes back down the connection, which is then closed.
struct Reply {
  std::string bytes;
  size_t withheld = 0;  ///< Of the last bytes, these are not sent.
};

/// `request` is the whole of it, head and body.
Reply Exchange(std::string_view request, const std::function<Response(const Request&)>& handle);
/// A refusal of the server's own, before the request has been read.
std::string Refusal(int status, std::string_view reason);

}  // namespace server::http
