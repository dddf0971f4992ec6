// The ranking and friends. Friendship goes one way: it is a list of people to measure up to.
#include "server/game/rules.h"

namespace server {
namespace {

using Entries = google::protobuf::RepeatedPtrField<pb::UserRanking>;

/// Beyond this the client shows "100+".
constexpr int kRankedPlayers = 100;
constexpr int kMostSuggestions = 20;

struct Standing {
  int64_t player;
  std::string nick;
  int stars, pictures;
  int64_t playTime;
  bool isFriend;  ///< True of the sender too: that is how the client knows to highlight their row.
  int rank = 0;
};

/// The order of the index `players_by_standing`, so that the best few are read without sorting everyone.
/// No two share a rank, since the client keys its rows by it.
const std::string kBestFirst = " ORDER BY stars DESC, pictures DESC, play_time, id";
const std::string kFriends = "(id = ?1 OR id IN (SELECT friend FROM friends WHERE player = ?1))";

/// Those that `filter` picks, best first. `?1` is the sender.
std::vector<Standing> Standings(Call& call, const std::string& filter, Database::Values values) {
  std::vector<Standing> standings;
  for (const auto& row : call.db.Query(
           "SELECT id, nick, stars, pictures, play_time, " + kFriends + " FROM players " + filter, values)) {
    standings.push_back({row.Long(0), row.Text(1), row.Int(2), row.Int(3), row.Long(4), row.Bool(5)});
  }
  return standings;
}

/// Numbers them from 1, but for those past the ranked ones.
std::vector<Standing> Ranked(std::vector<Standing> standings) {
  for (int rank = 1; Standing & standing : standings) standing.rank = rank <= kRankedPlayers ? rank++ : 0;
  return standings;
}

std::vector<Standing> WorldTop(Call& call) {
  return Ranked(
      Standings(call, kBestFirst + " LIMIT " + std::to_string(kRankedPlayers), {call.player().Id()}));
}

void Describe(Call& call, const Standing& standing, pb::UserRanking& entry) {
  DescribeProfile(call, standing.player, *entry.mutable_userinfo());
  entry.mutable_record()->set_starnumber(standing.stars);
  entry.mutable_record()->set_mapnumber(standing.pictures);
  entry.mutable_record()->set_playtime(standing.playTime);
  entry.set_index(standing.rank);
  entry.set_isfriend(standing.isFriend);
}

/// The paging members are ignored: the client sends them swapped, and shows all that it gets.
void Ranking(Call& call) {
  const int64_t player = call.player().Id();
  auto& reply = *call.reply.mutable_requestuserranking();
  const bool friendsOnly = call.request.requestuserranking().ranktype() == pb::RANKING_FRIEND;
  std::vector<Standing> standings =
      friendsOnly ? Ranked(Standings(call, "WHERE " + kFriends + kBestFirst, {player})) : WorldTop(call);
  if (std::ranges::find(standings, player, &Standing::player) == standings.end())
    standings.push_back(Standings(call, "WHERE id = ?1", {player}).at(0));
  for (const Standing& standing : standings) {
    if (standing.rank > 0) Describe(call, standing, *reply.add_rankinglist());
    if (standing.player == player) Describe(call, standing, *reply.mutable_currentuserranking());
  }
}

/// Others whose id is the text or whose name holds it, in any case of its letters. With no text, those who
/// are not yet friends.
void FindPlayers(Call& call, const std::string& text, Entries& found) {
  const std::string most = " LIMIT " + std::to_string(kMostSuggestions);
  const int64_t player = call.player().Id();
  const std::vector<Standing> top = WorldTop(call);
  for (Standing standing :
       text.empty()
           ? Standings(call, "WHERE NOT " + kFriends + kBestFirst + most, {player})
           : Standings(call,
                       "WHERE id != ?1 AND (CAST(id AS TEXT) = ?2 OR instr(lower(nick), lower(?2)) > 0)" +
                           kBestFirst + most,
                       {player, text})) {
    const auto ranked = std::ranges::find(top, standing.player, &Standing::player);
    if (ranked != top.end()) standing.rank = ranked->rank;
    Describe(call, standing, *found.Add());
  }
}

void Search(Call& call) {
  FindPlayers(call, call.request.requestqueryfriend().useridorname(),
              *call.reply.mutable_requestqueryfriend()->mutable_rankinglist());
}

void Suggest(Call& call) {
  FindPlayers(call, "", *call.reply.mutable_requestreferralfriendlist()->mutable_rankinglist());
}

void AddFriend(Call& call) {
  const int64_t player = call.player().Id();
  const int64_t other =
      call.db.Number("SELECT id FROM players WHERE id = ?", {call.request.requestaddfriend().userid()});
  Require(other != 0, pb::ERROR_USER_NULL);
  Require(other != player, pb::ERROR_FRIEND_NO_MYSELF);
  Require(call.db.Change("INSERT OR IGNORE INTO friends VALUES (?, ?)", {player, other}),
          pb::ERROR_ALREADY_FRIEND);
}

void RemoveFriend(Call& call) {
  Require(call.db.Change("DELETE FROM friends WHERE player = ? AND friend = ?",
                         {call.player().Id(), call.request.requestdeletefriend().userid()}),
          pb::ERROR_NO_FRIEND);
}

}  // namespace

Routes SocialRoutes() {
  return {{pb::REQUEST_USER_RANKING_C2S, Ranking, pb::REQUEST_USER_RANKING_S2C},
          {pb::REQUEST_QUERY_FRIEND_C2S, Search, pb::REQUEST_QUERY_FRIEND_S2C},
          {pb::REQUEST_REFERRAL_FRIEND_LIST_C2S, Suggest, pb::REQUEST_REFERRAL_FRIEND_LIST_S2C},
          {pb::REQUEST_ADD_FRIEND_C2S, AddFriend},
          {pb::REQUEST_DELETE_FRIEND_C2S, RemoveFriend}};
}

}  // namespace server
