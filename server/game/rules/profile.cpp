// A player's name, avatar and music, and the guides that they have seen.
#include <google/protobuf/stubs/common.h>

#include "server/game/rules.h"

namespace server {
namespace {

// Counted in characters, not bytes.
constexpr int kLongestNickName = 24;
// ChangeProfile accepts these without ownership, and DescribeProfile falls back to the first.
constexpr std::string_view kDefaultAvatars[] = {"-1", "icon_0"};
constexpr std::string_view kDefaultMusic = "-2";

/// The sample players were seeded without knowing the shop, so they are dressed from it here.
std::string SampleAvatar(Call& call, int64_t player) {
  std::vector<int> avatars;
  for (const Good& good : call.tables().goods) {
    if (good.type == Good::Type::Avatar) avatars.push_back(good.id);
  }
  // The remainder gives a player the same avatar each time while the table stays the same: with 5
  // avatars, player 12 gets index 2. The empty text makes DescribeProfile use its fallback.
  return avatars.empty() ? "" : std::to_string(avatars[player % avatars.size()]);
}

void UserInfo(Call& call) {
  auto& reply = *call.reply.mutable_requestuserinfo();
  DescribeProfile(call, call.player().Id(), *reply.mutable_simpleinfo());
  DescribeAccount(call, *reply.mutable_otherinfo());
}

// An empty text, SEX_DEFAULT or a birthday of 0 means that the field was not sent. So this request
// can change a single field, but cannot clear one.
void ChangeProfile(Call& call) {
  const pb::SimpleUserInfo& change = call.request.requestresetuserinfo().simpleinfo();
  const int64_t id = call.player().Id();
  if (!change.nickname().empty()) {
    Require(IsFitNickName(change.nickname()), pb::ERROR_PARAM_ERROR);
    call.db.Change("UPDATE players SET nick = ? WHERE id = ?", {change.nickname(), id});
  }
  if (!change.avatar().empty()) {
    // OwnedGood is called only for its refusal, and the good that it returns is not needed.
    if (!std::ranges::count(kDefaultAvatars, change.avatar()))
      OwnedGood(call, change.avatar(), Good::Type::Avatar);
    call.db.Change("UPDATE players SET avatar = ? WHERE id = ?", {change.avatar(), id});
  }
  if (!change.bgm().empty()) {
    if (change.bgm() != kDefaultMusic) OwnedGood(call, change.bgm(), Good::Type::Music);
    call.db.Change("UPDATE players SET bgm = ? WHERE id = ?", {change.bgm(), id});
  }
  if (change.sex() != pb::SEX_DEFAULT)
    call.db.Change("UPDATE players SET sex = ? WHERE id = ?", {int{change.sex()}, id});
  if (change.birthday() != 0)
    call.db.Change("UPDATE players SET birthday = ? WHERE id = ?", {change.birthday(), id});
}

void AskActions(Call& call) {
  const Player player = call.player();
  auto& reply = *call.reply.mutable_requestuseraction();
  for (const pb::Action& action : call.request.requestuseraction().actions()) {
    pb::ActionStatus& status = *reply.add_actions();
    status.mutable_action()->set_type(action.type());
    status.set_finish(player.Has(mark::kActionDone, action.type()));
  }
}

void ReportActions(Call& call) {
  Player player = call.player();
  for (const pb::ActionStatus& status : call.request.reportuseraction().actions()) {
    // Unfinished entries are skipped, so a report cannot take back a mark set earlier.
    if (status.finish()) player.Mark(mark::kActionDone, status.action().type());
  }
}

}  // namespace

// Also fills the rows of the ranking and the friend search. The id must be that of an existing
// player, since at(0) throws when the query finds no row.
void DescribeProfile(Call& call, int64_t player, pb::SimpleUserInfo& info) {
  const Database::Row row =
      call.db
          .Query("SELECT nick, avatar, bgm, sex, birthday, created_at, sample FROM players WHERE id = ?",
                 {player})
          .at(0);
  info.set_userid(std::to_string(player));
  info.set_showid(info.userid());
  info.set_nickname(row.Text(0));
  // For a sample player the avatar stored in the row is ignored.
  info.set_avatar(row.Bool(6) ? SampleAvatar(call, player) : row.Text(1));
  if (info.avatar().empty()) info.set_avatar(std::string(kDefaultAvatars[0]));
  info.set_bgm(row.Text(2));
  info.set_sex(static_cast<pb::Sex>(row.Int(3)));
  info.set_birthday(row.Long(4));
  info.set_createtime(row.Long(5));
}

// Accepts valid UTF-8 of at most 24 characters, without control characters and with something
// other than spaces in it.
bool IsFitNickName(const std::string& name) {
  // Bytes of the form 10xxxxxx continue a character and are not counted. "é" is C3 A9: C3 counts,
  // A9 does not, which makes one character.
  const auto startsCharacter = [](unsigned char byte) { return (byte & 0xC0) != 0x80; };
  // The byte must be unsigned: as a negative char, each byte of a non-ASCII letter would compare
  // below the space and be refused.
  const auto isControl = [](unsigned char byte) { return byte < ' '; };
  // Validity comes first, because counting leading bytes gives the number of characters only in
  // well-formed text. The search for a non-space also refuses an empty name.
  return google::protobuf::internal::IsStructurallyValidUTF8(name) &&
         name.find_first_not_of(' ') != std::string::npos && std::ranges::none_of(name, isControl) &&
         std::ranges::count_if(name, startsCharacter) <= kLongestNickName;
}

// ChangeProfile and ReportActions fill no reply, so their routes name none.
Routes ProfileRoutes() {
  return {{pb::REQUEST_USER_INFO_C2S, UserInfo, pb::REQUEST_USER_INFO_S2C},
          {pb::REQUEST_RESET_USER_INFO_C2S, ChangeProfile},
          {pb::REQUEST_USER_ACTION_C2S, AskActions, pb::REQUEST_USER_ACTION_S2C},
          {pb::REPORT_USER_ACTION_C2S, ReportActions}};
}

}  // namespace server
