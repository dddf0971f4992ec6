// Signing in, phone codes, and binding a phone or an outside account.
#include <fmt/format.h>

#include "server/game/rules.h"
#include "server/game/secrets.h"

namespace server {
namespace {

constexpr Holdings kWelcomeGift{.gold = 100, .bulbs = 3, .rockets = 3};
constexpr int kFirstBindingGold = 100;

/// Something that signs a player in: a device, or one of the `BindAccountType`s.
struct Identity {
  static constexpr int kDevice = 0;

  /// A device id or an open id signs in by itself, so only its digest is kept.
  static Identity Secret(int kind, const std::string& id) {
    Require(!id.empty(), pb::ERROR_PARAM_ERROR);
    return {kind, Digest(id)};
  }
  static Identity Phone(const std::string& number) { return {pb::BIND_PHONE, number}; }

  int kind;
  std::string name;
};

int64_t HolderOf(Call& call, const Identity& identity) {
  return call.db.Number("SELECT player FROM identities WHERE kind = ? AND name = ?",
                        {identity.kind, identity.name});
}

/// Empty if the sender has no identity of this kind.
std::string BoundName(Call& call, int kind) {
  return call.db.Text("SELECT name FROM identities WHERE player = ? AND kind = ?",
                      {call.player().Id(), kind});
}

void Attach(Call& call, const Identity& identity) {
  call.db.Change("INSERT INTO identities VALUES (?, ?, ?)",
                 {identity.kind, identity.name, call.player().Id()});
}

std::string PasswordHashOf(Call& call, int64_t player) {
  return call.db.Text("SELECT password FROM players WHERE id = ?", {player});
}

/// Checks what the login offers as proof, and says whom it proves.
Identity Prove(Call& call, const pb::RequestLogin_C2S& login) {
  Identity phone = Identity::Phone(login.phonenum());
  switch (login.logintype()) {
    case pb::LOGIN_BY_PHONE_CODE:
      call.world.phoneCodes.Use(login.phonenum(), login.code());
      return phone;
    case pb::LOGIN_BY_PHONE_PASSWORD:
      Require(MatchesPassword(login.md5password(), PasswordHashOf(call, HolderOf(call, phone))),
              pb::ERROR_LOGIN_PSWD);
      return phone;
    case pb::LOGIN_BY_WECHAT:
      return Identity::Secret(pb::BIND_WECHAT, login.openid());
    case pb::LOGIN_BY_QQ:
      return Identity::Secret(pb::BIND_QQ, login.openid());
    case pb::LOGIN_BY_APPLE_ID:
      return Identity::Secret(pb::BIND_APPLE_ID, login.openid());
    default:
      return Identity::Secret(Identity::kDevice, login.machinecode());
  }
}

void Register(Call& call, const Identity& identity, const pb::RequestLogin_C2S& login) {
  const int64_t id = call.db.Number("SELECT MAX(id) + 1 FROM players");
  // A guest brings no name of its own, and is a traveller, in the language of its game, until it chooses one.
  const char* traveller = login.inenglish() ? "Traveller" : "旅行者";
  const std::string nick =
      IsFitNickName(login.nickname()) ? login.nickname() : fmt::format("{}{}", traveller, id);
  call.db.Change("INSERT INTO players (id, created_at, created_day, nick, sex) VALUES (?, ?, ?, ?, ?)",
                 {id, Now(), call.today, nick, int{login.sex()}});
  call.ActAs(id);
  call.player().Give(kWelcomeGift);
  Attach(call, identity);
}

void Login(Call& call) {
  const auto& login = call.request.requestlogin();
  auto& reply = *call.reply.mutable_requestlogin();
  if (login.logintype() == pb::LOGIN_BY_TOKEN) {
    // The token is not replaced: a reply lost on its way would lock the player out.
    call.Authenticate(login.token());
    reply.set_token(login.token());
  } else {
    const Identity identity = Prove(call, login);
    if (const int64_t holder = HolderOf(call, identity)) {
      call.ActAs(holder);
    } else {
      Register(call, identity, login);
      reply.set_goid(kWelcomeGift.gold);
    }
    reply.set_token(RandomToken());
    call.db.Change("INSERT INTO tokens VALUES (?, ?)", {Digest(reply.token()), call.player().Id()});
  }
  DescribeProfile(call, call.player().Id(), *reply.mutable_simpleinfo());
  DescribeAccount(call, *reply.mutable_otherinfo());
  reply.set_sockethost(call.world.socketHost);
  reply.set_logintype(login.logintype());
}

void SendPhoneCode(Call& call) {
  const std::string& phone = call.request.requestphonecode().phonenum();
  call.world.console(fmt::format("The code for {} is {}", phone, call.world.phoneCodes.Issue(phone)));
}

/// The client asks this before it binds anything more to an account that has a phone.
void CheckPhoneCode(Call& call) {
  const auto& check = call.request.requestcheckphonecode();
  const std::string own = BoundName(call, pb::BIND_PHONE);
  Require(own.empty() || own == check.phone(), pb::ERROR_CODE_CHECK_ERROR);
  call.world.phoneCodes.Check(check.phone(), check.code());
}

void PhoneStatus(Call& call) {
  Identity phone = Identity::Phone(call.request.requestphoneregisteredstatus().phone());
  call.reply.mutable_requestphoneregisteredstatus()->set_finishregistered(HolderOf(call, phone) != 0);
}

void ResetPassword(Call& call) {
  const auto& reset = call.request.requestresetpswd();
  const int64_t holder = HolderOf(call, Identity::Phone(reset.phonenum()));
  Require(holder != 0, pb::ERROR_USER_NULL);
  Require(!reset.md5password().empty(), pb::ERROR_PARAM_ERROR);
  call.world.phoneCodes.Use(reset.phonenum(), reset.code());
  call.db.Change("UPDATE players SET password = ? WHERE id = ?", {HashPassword(reset.md5password()), holder});
}

void Bind(Call& call) {
  const auto& bind = call.request.requestbindthirdaccount();
  Player player = call.player();
  const bool byPhone = bind.bindtype() == pb::BIND_PHONE;
  const Identity identity =
      byPhone ? Identity::Phone(bind.phone()) : Identity::Secret(bind.bindtype(), bind.openid());
  if (byPhone) call.world.phoneCodes.Check(bind.phone(), bind.code());

  auto& reply = *call.reply.mutable_requestbindthirdaccount();
  reply.set_bindtype(bind.bindtype());
  const int64_t holder = HolderOf(call, identity);
  if (holder != 0) {
    // Binding one's own again succeeds, for the sake of a client that missed the first reply.
    reply.set_thestate(holder == player.Id());
    return reply.set_bindhashistory(holder != player.Id());
  }
  if (!BoundName(call, identity.kind).empty()) return reply.set_errorcode(pb::ERROR_SETTING_FINISH_BIND);

  if (byPhone) call.world.phoneCodes.Use(bind.phone(), bind.code());
  Attach(call, identity);
  reply.set_thestate(true);
  // The device stops being a key to the account, or signing out would mean nothing.
  if (call.db.Change("DELETE FROM identities WHERE player = ? AND kind = ?",
                     {player.Id(), Identity::kDevice})) {
    player.Give({.gold = kFirstBindingGold});
    reply.set_goid(kFirstBindingGold);
  }
}

}  // namespace

void DescribeAccount(Call& call, pb::UserOtherInfo& info) {
  const Holdings holdings = call.player().GetHoldings();
  info.set_gold(holdings.gold);
  info.set_vip(holdings.vip);
  info.set_viplevel(holdings.vip ? pb::VIP_LIFELONG : pb::VIP_NULL);
  info.set_autotagnumber(holdings.bulbs);
  info.set_minrocket(holdings.rockets);
  info.set_signstate(HasSignedToday(call));

  const auto has = [&](int kind) { return !BoundName(call, kind).empty(); };
  info.set_guest(has(Identity::kDevice));
  info.set_finishbindphone(has(pb::BIND_PHONE));
  info.set_finishbindwechat(has(pb::BIND_WECHAT));
  info.set_finishbindqq(has(pb::BIND_QQ));
  info.set_finishbindappleid(has(pb::BIND_APPLE_ID));
  info.set_phonenum(BoundName(call, pb::BIND_PHONE));
  info.set_finishsetpswd(!PasswordHashOf(call, call.player().Id()).empty());
}

Routes AccountRoutes() {
  return {{pb::REQUEST_LOGIN_C2S, Login, pb::REQUEST_LOGIN_S2C},
          {pb::REQUEST_PHONE_CODE_C2S, SendPhoneCode},
          {pb::REQUEST_CHECK_PHONE_CODE_C2S, CheckPhoneCode},
          {pb::REQUEST_PHONE_REGISTERED_STATUS_C2S, PhoneStatus, pb::REQUEST_PHONE_REGISTERED_STATUS_S2C},
          {pb::REQUEST_RESET_PSWD_C2S, ResetPassword},
          {pb::REQUEST_BIND_THIRD_ACCOUNT_C2S, Bind, pb::REQUEST_BIND_THIRD_ACCOUNT_S2C}};
}

}  // namespace server
