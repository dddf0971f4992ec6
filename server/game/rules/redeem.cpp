// The sample redeem codes. Each player may use each once. VIP comes with its gold, as when it is bought.
#include "server/game/rules.h"

namespace server {
namespace {

struct Code {
  std::string_view text;
  Holdings gift;
  bool expired = false;
};

constexpr Code kCodes[] = {{"WELCOME", {.gold = 500}},
                           {"TREASURE", {.gold = 2000}},
                           {"PELMORAVIP", {.gold = kVip.amount, .vip = true}},
                           {"LASTYEAR", {.gold = 500}, true}};

/// The client sends a code as it was typed.
const Code& CodeTyped(std::string typed) {
  std::erase_if(typed, [](unsigned char c) { return std::isspace(c); });
  std::ranges::transform(typed, typed.begin(), [](unsigned char c) { return std::toupper(c); });
  const Code* code = std::ranges::find(kCodes, typed, &Code::text);
  Require(code != std::end(kCodes), pb::ERROR_CODE_NONENTITY);
  return *code;
}

void Redeem(Call& call) {
  Player player = call.player();
  const Code& code = CodeTyped(call.request.requestcdk().cdkcode());
  Require(!code.expired, pb::ERROR_CDK_PAST);
  Require(player.Mark(mark::kCodeRedeemed, code.text), pb::ERROR_CDK_USE);
  Require(!code.gift.vip || !player.IsVip(), pb::ERROR_VIP_BUY_FINISH_LIFELONG);
  player.Give(code.gift);

  auto& reply = *call.reply.mutable_requestcdk();
  reply.set_cdktype(code.gift.vip ? pb::VIP : pb::GOLD);
  reply.set_cdkvalue(code.gift.vip ? "VIP" : std::to_string(code.gift.gold));
}

void ShowEntry(Call& call) { call.reply.mutable_requestcdkshow()->set_isshow(true); }

}  // namespace

Routes RedeemRoutes() {
  return {{pb::REQUEST_CDK_C2S, Redeem, pb::REQUEST_CDK_S2C},
          {pb::REQUEST_CDK_SHOW_C2S, ShowEntry, pb::REQUEST_CDK_SHOW_S2C}};
}

}  // namespace server
