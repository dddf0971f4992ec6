// Requests that concern no player's state: the version check, addresses, reports, and a mailbox that stays
// empty.
#include <nlohmann/json.hpp>

#include "server/game/rules.h"

namespace server {
namespace {

/// Offers the package that "app.json" in the content folder describes, or else the one that we were built
/// with.
void AppInfo(Call& call) {
  // A missing file reads as an empty object, so that each default below applies. The final false
  // turns off parse exceptions: malformed text gives a discarded value, which the next check
  // catches along with arrays and plain values.
  const auto app = nlohmann::json::parse(call.world.files.Notice("app.json").value_or("{}"), nullptr, false);
  if (!app.is_object()) throw std::runtime_error("content/app.json is no JSON object");
  // The size may be written as text or as a number. Text is sent without its quotes and a number
  // by its JSON form, so both "12 MB" and 1024 work, and a missing size becomes "0".
  const nlohmann::json size = app.value("size", nlohmann::json(0));
  auto& reply = *call.reply.mutable_requestappinfo();
  // The default stands in only for a missing key. A value of the wrong type, such as a number
  // here, makes value() throw.
  reply.set_version(app.value("version", PELMORA_PACKAGE_VERSION));
  reply.set_size(size.is_string() ? size.get<std::string>() : size.dump());
  reply.set_forceupdate(app.value("forceUpdate", false));
  reply.set_updateinfo(app.value("updateInfo", ""));
}

void SocketHost(Call& call) { call.reply.mutable_requestsockethost()->set_sockethost(call.world.socketHost); }
void ServerTime(Call& call) { call.reply.mutable_requestservertime()->set_time(Now()); }
// Calling the mutable accessor is enough to make the empty message present in the reply.
void Caches(Call& call) { call.reply.mutable_requestrefreshclientcache(); }
// Here the inner message is made present too, with its fields left at their defaults.
void PageStatus(Call& call) { call.reply.mutable_requestpagestatus()->mutable_hps(); }

// Returns the client's own request with no messages added, which reads as an empty page.
void MailList(Call& call) {
  *call.reply.mutable_requestmessagelist()->mutable_requestmessagelistc2s() =
      call.request.requestmessagelist();
}
void UnreadMail(Call& call) { call.reply.mutable_requestunreadmessagecount()->set_count(0); }
// With a mailbox that is always empty, no id can be valid, so reading and deleting are both
// refused.
void NoSuchMail(Call&) { throw Refusal{pb::ERROR_PARAM_ERROR}; }

/// Nothing of a report is kept.
void Acknowledge(Call&) {}

}  // namespace

// Handlers that only refuse or acknowledge name no reply, since they fill none.
Routes SystemRoutes() {
  return {{pb::REQUEST_APP_INFO_C2S, AppInfo, pb::REQUEST_APP_INFO_S2C},
          {pb::REQUEST_SOCKET_HOST_C2S, SocketHost, pb::REQUEST_SOCKET_HOST_S2C},
          {pb::REQUEST_SERVER_TIME_C2S, ServerTime, pb::REQUEST_SERVER_TIME_S2C},
          {pb::REQUEST_REFRESH_CLIENT_CACHE_C2S, Caches, pb::REQUEST_REFRESH_CLIENT_CACHE_S2C},
          {pb::REQUEST_PAGE_STATUS_C2S, PageStatus, pb::REQUEST_PAGE_STATUS_S2C},
          {pb::REQUEST_MESSAGE_LIST_C2S, MailList, pb::REQUEST_MESSAGE_LIST_S2C},
          {pb::REQUEST_UN_READ_MESSAGE_COUNT_C2S, UnreadMail, pb::REQUEST_UN_READ_MESSAGE_COUNT_S2C},
          {pb::REQUEST_MESSAGE_DETAIL_C2S, NoSuchMail},
          {pb::REQUEST_DELETE_MESSAGE_C2S, NoSuchMail},
          {pb::SYSTEM_HEART_C2S, Acknowledge},
          {pb::REPORT_CLICK_COUNT_C2S, Acknowledge},
          {pb::REPORT_DEVICE_TRACK_C2S, Acknowledge},
          {pb::REPORT_ERROR_LOG_C2S, Acknowledge},
          {pb::REPORT_FEEDBACK_C2S, Acknowledge},
          {pb::REPORT_PHONE_INFO_C2S, Acknowledge},
          {pb::REPORT_SHARE_C2S, Acknowledge},
          {pb::REPORT_USER_INFO_C2S, Acknowledge},
          {pb::REPORT_USER_TRACK_C2S, Acknowledge}};
}

}  // namespace server
