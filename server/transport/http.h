// One HTTP exchange over a connection of ours. The library parses and formats; it owns no socket or thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "server/transport/listener.h"

namespace server::http {

inline constexpr int kOk = 200;
inline constexpr int kPartialContent = 206;
inline constexpr int kBadRequest = 400;
inline constexpr int kNotFound = 404;
inline constexpr int kRangeNotSatisfiable = 416;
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

void Exchange(Connection& connection, const std::function<Response(const Request&)>& handle);

}  // namespace server::http
