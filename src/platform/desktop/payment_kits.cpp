// Simulated payment. No money moves: the dialog tells the local server that the order is paid, as the payment
// service would, and the game grants only what that server then confirms.
#include "engine/web/web_request.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_kits.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/third_party_sdk_manager.h"
#include "text/platform.h"
#include "util/parse.h"

namespace {

using engine::HostCall, engine::HostValue;
using Outcome = SimulatedDialog::Outcome;

constexpr double kNotifyTimeout = 5;

// How one payment service reports back: the callback it calls and the code it sends for each
// ending.
struct PaymentKit {
  void Answer(const char* code) const {
    engine::HostBridge::Answer(ThirdPartySdkManager::kName, method, code);
  }

  const char* method;
  const char *paid, *cancelled, *failed;
};

constexpr PaymentKit kWechatPay{"WechatPayCallback", "0", "-2", "-1"};
// Cancelling and failing give the same code here, so the game cannot tell them apart as it can
// with `kWechatPay`.
constexpr PaymentKit kAlipay{"AliPayCallback", "true", "false", "false"};

/// From a text of the form "a=1&b=2".
std::string FieldOf(const std::string& fields, const std::string& name) {
  // The "=" is part of the match, so "total" does not find "total_amount". From
  // "out_trade_no=A7&total_amount=6", the name "out_trade_no" gives "A7". The first match wins,
  // and a missing field gives the empty text.
  for (const std::string& field : Split(fields, '&')) {
    if (field.starts_with(name + "=")) return field.substr(name.size() + 1);
  }
  return "";
}

void NotifyServer(const PaymentKit& kit, const std::string& order) {
  // The paid code is sent only after the server has accepted the notice. If the request fails, the
  // game hears the failed code even though the player chose success.
  engine::WebRequest::Post(AppSettings::Current().servers.gate + "/pay/notify", {{"order", order}})
      .SetTimeout(kNotifyTimeout)
      .Send(Unowned(
          [kit](const engine::WebResponse& response) { kit.Answer(response.ok() ? kit.paid : kit.failed); }));
}

HostValue Pay(const SimulatedDialog::App& app, const PaymentKit& kit, const std::string& order,
              const std::string& details) {
  // Holds copies of the kit and the order, because the dialog ends after `Pay` has returned. Only
  // success reaches the server; the other endings answer the game directly.
  const auto done = [kit, order](Outcome outcome) {
    if (outcome == Outcome::Succeed) return NotifyServer(kit, order);
    kit.Answer(outcome == Outcome::Cancel ? kit.cancelled : kit.failed);
  };
  // The amount is only shown in the dialog's title. It is not sent to the server, which gets the
  // order alone.
  SimulatedDialog::Ask(app, text::kSimulatedPay, text::kSimulatedPayNote, Unowned(done),
                       FieldOf(details, "total_amount"));
  return {};
}

}  // namespace

void ServePaymentKits(DesktopHost& host) {
  host.Serve(host_class::WechatPay(), "SendPay", [](const HostCall& call) {
    // Here the order's id and the text with the amount are separate arguments, 2 and 5. For the
    // other kit below, one text holds both.
    const auto& prepayId = call.Arg<std::string>(2);
    const auto& package = call.Arg<std::string>(5);
    return Pay(SimulatedDialog::kWechat, kWechatPay, prepayId, package);
  });
  host.ServeValue(host_class::AliPay(), HostCall::kConstructor, engine::HostObject{host_class::AliPay()});
  host.Serve(host_class::AliPay(), "SendPay", [](const HostCall& call) {
    const auto& order = call.Arg<std::string>(0);
    return Pay(SimulatedDialog::kAlipay, kAlipay, FieldOf(order, "out_trade_no"), order);
  });
}
