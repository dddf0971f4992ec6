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

/// Everybody, best first. No two share a rank, since the client keys its rows by it.
std::vector<Standing> Standings(Call& call, bool friendsOnly = false) {
  std::vector<Standing> standings;
  for (const auto& row : call.db.Query("SELECT id, nick, stars, pictures, play_time, id = ?1 OR id IN "
                                       "(SELECT friend FROM friends WHERE player = ?1) "
                                       "FROM players ORDER BY stars DESC, pictures DESC, play_time, id",
                                       {call.player().Id()})) {
    if (friendsOnly && !row.Bool(5)) continue;
    const int rank = static_cast<int>(standings.size()) + 1;
    standings.push_back({row.Long(0), row.Text(1), row.Int(2), row.Int(3), row.Long(4), row.Bool(5),
                         rank <= kRankedPlayers ? rank : 0});
  }
  return standings;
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
  auto& reply = *call.reply.mutable_requestuserranking();
  for (const Standing& standing :
       Standings(call, call.request.requestuserranking().ranktype() == pb::RANKING_FRIEND)) {
    if (standing.rank > 0) Describe(call, standing, *reply.add_rankinglist());
    if (standing.player == call.player().Id()) Describe(call, standing, *reply.mutable_currentuserranking());
  }
}

std::string Folded(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

/// Others whose id is the text or whose name holds it. With no text, those who are not yet friends.
void FindPlayers(Call& call, const std::string& text, Entries& found) {
  for (const Standing& standing : Standings(call)) {
    if (standing.player == call.player().Id() || found.size() == kMostSuggestions) continue;
    const bool named = std::to_string(standing.player) == text ||
                       Folded(standing.nick).find(Folded(text)) != std::string::npos;
    if (text.empty() ? !standing.isFriend : named) Describe(call, standing, *found.Add());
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
