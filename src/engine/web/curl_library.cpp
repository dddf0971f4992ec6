// The network library's functions that the engine calls. The first request loads the library, with the
// twenty-odd libraries that it brings for its protocols and their encryption, none of which the start needs,
// and a while after the last it is let go of again.

#include <cstdarg>
#include <mutex>

#include <curl/curl.h>

#include "engine/web/transfer.h"

namespace engine {
namespace {

/// Who uses the library, and whether it is set up for them.
struct NetworkUsers {
  std::mutex mutex;
  int count = 0;
  bool setUp = false;
  bool keptForGood = false;
};

NetworkUsers& Users() {
  // Held to the end of the process, as the library is.
  static NetworkUsers& users = *new NetworkUsers;
  return users;
}

}  // namespace

Library& NetworkLibrary() {
  // Held to the end of the process: what is torn down at its exit may still call into it.
  static Library& library = *new Library("libcurl.so.4");
  return library;
}

NetworkUse::NetworkUse() {
  NetworkUsers& users = Users();
  const std::scoped_lock lock(users.mutex);
  if (!users.setUp) curl_global_init(CURL_GLOBAL_DEFAULT);
  users.setUp = true;
  ++users.count;
}

NetworkUse::~NetworkUse() {
  NetworkUsers& users = Users();
  const std::scoped_lock lock(users.mutex);
  --users.count;
}

void NetworkUse::KeepForGood() {
  NetworkUsers& users = Users();
  const std::scoped_lock lock(users.mutex);
  users.keptForGood = true;
}

bool NetworkUse::LetGoIfUnused() {
  NetworkUsers& users = Users();
  const std::scoped_lock lock(users.mutex);
  if (users.count > 0 || users.keptForGood || !users.setUp) return false;
  curl_global_cleanup();
  users.setUp = false;
  NetworkLibrary().LetGo();
  return true;
}

}  // namespace engine

namespace {

engine::Library& Curl() { return engine::NetworkLibrary(); }

}  // namespace

// The library's own declarations end their fixed parameters with an enum, whose values are ints.
#pragma clang diagnostic ignored "-Wvarargs"

extern "C" {

PELMORA_FORWARD(Curl(), CURLcode, curl_global_init, (long flags), (flags))
PELMORA_FORWARD(Curl(), void, curl_global_cleanup, (), ())
PELMORA_FORWARD(Curl(), void, curl_free, (void* pointer), (pointer))
PELMORA_FORWARD(Curl(), const char*, curl_easy_strerror, (CURLcode code), (code))
PELMORA_FORWARD(Curl(), curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))
PELMORA_FORWARD(Curl(), void, curl_slist_free_all, (curl_slist * list), (list))

PELMORA_FORWARD(Curl(), CURL*, curl_easy_init, (), ())
PELMORA_FORWARD(Curl(), void, curl_easy_cleanup, (CURL * easy), (easy))
PELMORA_FORWARD(Curl(), curl_header*, curl_easy_nextheader,
                (CURL * easy, unsigned int origin, int request, curl_header* previous),
                (easy, origin, request, previous))

// An option's number tells the type of its value, as it does for the library itself.
CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
  static engine::Library::Found found;
  const auto forwarded = Curl().Find<decltype(curl_easy_setopt)>(found, "curl_easy_setopt");
  va_list values;
  va_start(values, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = forwarded(easy, option, va_arg(values, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    code = forwarded(easy, option, va_arg(values, curl_off_t));
  } else {
    code = forwarded(easy, option, va_arg(values, void*));
  }
  va_end(values);
  return code;
}

// Every kind of information is written through a pointer.
CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
  static engine::Library::Found found;
  const auto forwarded = Curl().Find<decltype(curl_easy_getinfo)>(found, "curl_easy_getinfo");
  va_list values;
  va_start(values, info);
  const CURLcode code = forwarded(easy, info, va_arg(values, void*));
  va_end(values);
  return code;
}

PELMORA_FORWARD(Curl(), CURLM*, curl_multi_init, (), ())
PELMORA_FORWARD(Curl(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
PELMORA_FORWARD(Curl(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
PELMORA_FORWARD(Curl(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
PELMORA_FORWARD(Curl(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
PELMORA_FORWARD(Curl(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))
PELMORA_FORWARD(Curl(), CURLMcode, curl_multi_poll,
                (CURLM * multi, curl_waitfd* extra, unsigned int count, int milliseconds, int* ready),
                (multi, extra, count, milliseconds, ready))

PELMORA_FORWARD(Curl(), CURLU*, curl_url, (), ())
PELMORA_FORWARD(Curl(), void, curl_url_cleanup, (CURLU * url), (url))
PELMORA_FORWARD(Curl(), CURLUcode, curl_url_get,
                (CURLU * url, CURLUPart part, char** text, unsigned int flags), (url, part, text, flags))
PELMORA_FORWARD(Curl(), CURLUcode, curl_url_set,
                (CURLU * url, CURLUPart part, const char* text, unsigned int flags), (url, part, text, flags))

}  // extern "C"
