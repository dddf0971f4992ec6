// The standing handlers of MessageProcessor: common results, and the pushes that no screen may miss.

#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "net/message_event_pool_manager.h"
#include "net/message_processor.h"
#include "net/socket_client.h"
#include "protocol/wire_rules.h"
#include "text/account.h"
#include "util/format.h"
#include "util/log_utils.h"
#include "util/parse.h"

using engine::LogInfo;
using protocol::CommonResult_S2C, protocol::Msg_S2C, protocol::NameOf;

namespace {

std::string ErrorName(const CommonResult_S2C& result) {
  return protocol::NameOf(static_cast<protocol::ErrorCode>(protocol::ErrorCodeOf(result)));
}

/// Whoever waits for the reply to one of these waits no longer.
void AbandonReplyTo(protocol::ProtoId request) {
  if (request == protocol::REQUEST_GAME_LEVEL_STATUS_C2S ||
      request == protocol::REQUEST_ACHIEVEMENTS_LIST_C2S || request == protocol::REQUEST_START_GAME_C2S) {
    MessageEventPoolManager::RemoveCommonListener(*protocol::ReplyIdOf(request));
  }
}

void ActOnError(int code, protocol::ProtoId request) {
  switch (code) {
    case protocol::ERROR_LOGIN_TOKEN_EXPIRED:
      return MessageProcessor::news().tokenExpired();
    case protocol::ERROR_CODE_CHECK_ERROR:
      return tips::Notice(text::kCodeWrong);
    case protocol::ERROR_SETTING_FINISH_BIND:
      return tips::Notice(text::kPhoneAlreadyBound);
    case protocol::ERROR_VIP_ONLY:
      return MessageProcessor::news().vipOnly();
    case protocol::ERROR_VIP_BUY_FINISH_LIFELONG:
      return tips::Alert({text::kAlreadyMember});
    case protocol::ERROR_PARAM_ERROR:
      return tips::Alert({text::kBadRequest});
    case protocol::ERROR_CDK_PAST:
      return tips::Alert({text::kRedeemCodeExpired});
    case protocol::ERROR_CDK_USE:
      return tips::Alert({text::kRedeemCodeUsed});
    case protocol::ERROR_CODE_NONENTITY:
      return tips::Alert({text::kRedeemCodeUnknown});
    case protocol::ERROR_NORMAL:
      if (request != protocol::REQUEST_PHONE_CODE_C2S) return;
      MessageProcessor::news().phoneCodeSent(false);
      return tips::Notice(text::kCodeNotSent);
    default:
      return;
  }
}

}  // namespace

const std::map<protocol::ProtoId, MessageProcessor::Handler>& MessageProcessor::StandingHandlers() {
  static const std::map<protocol::ProtoId, Handler> kHandlers{
      {protocol::ALERT_SINGLE_SIGN_ON_S2C, SingleSignOn},
      {protocol::COMMON_RESULT_S2C, CommonResult},
      {protocol::ALERT_NEW_ACHIEVEMENT_S2C, GetNewAchievement},
      {protocol::REQUEST_BIND_THIRD_ACCOUNT_S2C,
       [](const Msg_S2C& msg) { news().bindingHeard(msg.requestbindthirdaccount()); }},
      {protocol::REQUEST_USER_INFO_S2C, [](const Msg_S2C& msg) { news().profileHeard(msg); }},
      {protocol::NEW_VIP_ALERT_S2C, NewVipAlertS2C},
      {protocol::REQUEST_USER_ACTION_S2C, RequestUserAction},
  };
  return kHandlers;
}

void MessageProcessor::CommonMessageEventBind() {
  for (const auto& [id, handler] : StandingHandlers())
    MessageEventPoolManager::AddMessageListener(id, handler);
}

bool MessageProcessor::HasStandingHandler(protocol::ProtoId id) { return StandingHandlers().contains(id); }

void MessageProcessor::CommonResult(const Msg_S2C& msg) {
  const CommonResult_S2C& result = msg.commonresult();
  LogInfo(fmt::format("success:{}  errorCode:{}  protoId:{}  params:{}", BoolText(result.success()),
                      ErrorName(result), NameOf(result.protoid()), result.params()));
  result.success() ? CommonResultSuccess(msg) : ErrorAction(result);
}

void MessageProcessor::CommonResultSuccess(const Msg_S2C& msg) {
  switch (msg.commonresult().protoid()) {
    case protocol::REPORT_USER_ACTION_C2S:
      news().userActionReported();
      break;
    case protocol::REQUEST_PHONE_CODE_C2S:
      news().phoneCodeSent(true);
      tips::Notice(text::kCodeSent);
      break;
    case protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S:
      news().bindingConfirmed(msg.commonresult().params());
      break;
    default:
      break;
  }
  const Ref<Node> node = NodeManager::currentNode();
  LogInfo(fmt::format("服务器回成功的包：protId：{} curNode：{}", NameOf(msg.protoid()),
                      node ? node->object().name() : ""));
  if (node) node->CommonSuccessResult(msg);
}

void MessageProcessor::ErrorAction(const CommonResult_S2C& result) {
  LogInfo(fmt::format("服务器回通用失败包 errorCode：{}  protId：{}  success:{}", ErrorName(result),
                      NameOf(result.protoid()), BoolText(result.success())));
  const int code = protocol::ErrorCodeOf(result);
  tips::NoticeError(code);
  AbandonReplyTo(result.protoid());
  ActOnError(code, result.protoid());
  if (const Ref<Node> node = NodeManager::currentNode()) node->CommonFailedResult(result);
}

void MessageProcessor::RequestSocketHost(const Msg_S2C& msg) {
  const std::string& address = msg.requestsockethost().sockethost();
  const std::vector<std::string> parts = Split(address, ':');
  const std::optional<int> port = parts.size() > 1 ? ParseNumber<int>(parts[1]) : std::nullopt;
  if (!port) return engine::LogError(fmt::format("The socket's address \"{}\" has no port", address));
  SocketClient::Instance().Init(parts[0], *port);
}

void MessageProcessor::RequestUserAction(const Msg_S2C& msg) { news().userAction(msg); }

void MessageProcessor::GetNewAchievement(const Msg_S2C&) {
  LogUtils::Note("服务器推送了一个新成就获取");
  RedManager::Instance().SetRed(RedType::Menu_Achievement, true);
}

void MessageProcessor::NewVipAlertS2C(const Msg_S2C&) { LogInfo("收到VIP推送"); }
