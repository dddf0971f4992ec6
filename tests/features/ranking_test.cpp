/*
 * Drives the ranking screen, the player's card and the panel for finding friends by simulated
 * taps, and checks both what is shown and which requests the server received. Every test starts
 * with the fixture's open(), which leaves the friends' list showing; worldToggle then asks for the
 * world's list. A fault is armed just before the tap that sends its request, because it strikes
 * the next request of that kind. Long or odd lists are built as protobuf messages, and either
 * answer the next request or go straight to MessageProcessor.
 */
#include "text/ranking.h"

#include "account/user_info_model.h"
#include "features/ranking/rank_item.h"
#include "features/ranking/rank_node.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "net/request.h"
#include "protocol/base64.h"
#include "protocol/frames.h"
#include "support/travel.h"

namespace {

using protocol::REQUEST_ADD_FRIEND_C2S, protocol::REQUEST_DELETE_FRIEND_C2S,
    protocol::REQUEST_QUERY_FRIEND_C2S, protocol::REQUEST_USER_RANKING_C2S;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::SizeIs;

struct Ranking : GameTest {
  /// The menu lets no guest in, so the player links WeChat first.
  void open(bool vip = true) {
    // The order matters: linking credits a gift to the signed-in account, so the holdings are set
    // last.
    signIn();
    LinkWechat(*this);
    setHoldings({.vip = vip});
    isShown("MenuNode") ? tap("MenuNode/btn_rank") : OpenMenuEntry(*this, "btn_rank");
  }
  // Rows are named by their place in the list, counted from 0, so Row(1) is the second player. A
  // row can be found only while the list has it in view.
  static std::string Row(int index) { return "RankNode/scroll/" + std::to_string(index); }
  // The place is looked up once, so the second tap lands there even if the first has closed or
  // covered the button.
  void doubleTap(const std::string& path) {
    const Vec2 point = reach(path);
    tapAt(point);
    tapAt(point);
  }
  // A press of one second counts as a long press, which opens the confirmation for removing a
  // friend.
  void hold(const std::string& path) {
    press(reach(path));
    runFor(1);
    release();
  }
};

TEST_F(Ranking, IsOfferedToAPlayerWhoIsNoMember) {
  open(/*vip=*/false);
  tap("VipBuyGuideTipNode/btnClose");
  waitUntilGone("RankNode");
  // The offer of membership comes instead of the list, so not even a request for it may go out.
  EXPECT_THAT(received(REQUEST_USER_RANKING_C2S), IsEmpty());
}

TEST_F(Ranking, AFriendIsAddedFromTheirCardAndRemovedAgain) {
  open();
  waitFor("RankNode/noFriends");
  screenshot("ranking_no_friends");
  tap("RankNode/btnHelp");
  screenshot("ranking_help");
  back();
  tap("worldToggle");
  tap("worldToggle");
  screenshot("ranking_world");
  // Opening the screen sent the first request and the first tap on worldToggle the second. Tapping
  // the toggle that is already chosen sends none.
  ASSERT_THAT(received(REQUEST_USER_RANKING_C2S), SizeIs(2));
  EXPECT_EQ(received(REQUEST_USER_RANKING_C2S)[1].requestuserranking().pagenum(), 200);

  doubleTap(Row(1));
  screenshot("player_card");
  EXPECT_EQ(textOf("resumeTip/nameText"), "阿澈");
  // A refusal must leave the card open with its button working, as the next tap on btnAdd relies
  // on it.
  traffic().FailNext(protocol::ERROR_USER_NULL, REQUEST_ADD_FRIEND_C2S);
  tap("resumeTip/btnAdd");
  step(5);
  closeTips();
  doubleTap("resumeTip/btnAdd");
  waitUntilGone("resumeTip");
  // One is the refused addition, the other comes from the double tap, whose second tap must send
  // nothing.
  EXPECT_THAT(received(REQUEST_ADD_FRIEND_C2S), SizeIs(2));
  closeTips();

  tap(Row(1));
  doubleTap("resumeTip/btnRemove");
  waitUntilGone("resumeTip");
  EXPECT_THAT(received(REQUEST_DELETE_FRIEND_C2S), SizeIs(1));
  // The world's list still holds the player after the removal, and the card must offer btnAdd
  // again without the list being reloaded.
  tap(Row(1));
  EXPECT_EQ(textOf("resumeTip/nameText"), "阿澈");
  tap("resumeTip/btnAdd");
  waitUntilGone("resumeTip");
  EXPECT_EQ(tipText(), Translate(text::kFriendAdded));
  closeTips();

  tap("selfItem");
  screenshot("player_card_own");
  EXPECT_FALSE(isShown("resumeTip/btnAdd") || isShown("resumeTip/btnRemove"));
  tap("resumeTip/btnShare");
  tap("ShareNode/btnClose");
  EXPECT_FALSE(isShown("resumeTip"));
}

TEST_F(Ranking, FriendsAreFoundByNameAndRemovedByALongPress) {
  open();
  tap("btnAddFriend");
  screenshot("find_friends");
  // There is no search button to tap: typing alone sends the query.
  type("serachInput", "nobody");
  waitFor("serachNull");
  EXPECT_EQ(tipText(), Translate(text::kNoSuchPlayer));
  closeTips();

  // A refused addition marks no row, not even when a later one succeeds.
  tap("btnRefresh");
  step(5);
  const auto rows = waitFor("addFriendTip/list/content")->children();
  const auto add = [&](int row) {
    // Every row has a button called btnAdd, so the wanted one is looked up inside its row and
    // tapped at its centre.
    tapAt(rows.at(row)->Find("btnAdd")->rect().worldBounds().center());
    runFor(0.2);
    closeTips();
  };
  // Only one addition is refused: row 0 takes the failure and row 1 is served.
  traffic().FailNext(protocol::ERROR_USER_NULL, REQUEST_ADD_FRIEND_C2S);
  add(0);
  add(1);
  EXPECT_FALSE(rows[0]->Find("overAdd")->activeSelf());
  EXPECT_TRUE(rows[1]->Find("overAdd")->activeSelf());

  // The answer to an earlier search does not replace that to a later one.
  stallNext(REQUEST_QUERY_FRIEND_C2S);
  type("serachInput", "mango");
  // Waits until the search for "mango" has gone out, so that it is the stalled one and the next
  // search is answered first.
  runUntil([&] {
    return received(REQUEST_QUERY_FRIEND_C2S).back().requestqueryfriend().useridorname() != "nobody";
  });
  type("serachInput", "小满");
  waitUntilGone("addFriendTip/refreshMask");
  releaseStalled();
  // Gives the late answer time to replace the rows, if it were going to.
  runFor(0.2);
  EXPECT_EQ(textOf("addFriendTip/list/nameText"), "小满");
  tap("addFriendTip/list/btnAdd");
  waitFor("addFriendTip/overAdd");
  tap("addFriendTip/btnBack");
  screenshot("ranking_friends");

  hold(Row(0));
  screenshot("remove_friend");
  tap("removeFriendTip/btnCancel");
  EXPECT_EQ(textOf(Row(0) + "/nameText"), "阿澈");
  hold(Row(0));
  doubleTap("removeFriendTip/btnRemove");
  runFor(0.5);
  EXPECT_THAT(received(REQUEST_DELETE_FRIEND_C2S), SizeIs(1));
  // The next friend has moved up into row 0.
  EXPECT_EQ(textOf(Row(0) + "/nameText"), "小满");
  // The confirmation stays until it is dismissed.
  tap("removeFriendTip/btnRemove");
  runFor(0.5);
  EXPECT_THAT(received(REQUEST_DELETE_FRIEND_C2S), SizeIs(1));
  tap("removeFriendTip/btnCancel");
  waitUntilGone("removeFriendTip");
  // Row 0 now stands for another friend, and its card must offer to remove that one.
  tap(Row(0));
  waitFor("resumeTip/btnRemove");
}

TEST_F(Ranking, ALateListIsDroppedAndALostOneCanBeAskedForAgain) {
  open();
  waitFor(Row(0));
  stallNext(REQUEST_USER_RANKING_C2S);
  tap("worldToggle");
  // The request of open() is the first, the world's list the second. Without this wait the toggle
  // could be switched back before anything was stalled.
  runUntil([&] { return received(REQUEST_USER_RANKING_C2S).size() == 2; });
  tap("friendToggle");
  releaseStalled();
  waitFor(Row(0));
  runFor(0.2);
  // This player has no friends, so the friends' list ends at row 0. A row 1 could only come from
  // the late world's list.
  EXPECT_FALSE(isShown(Row(1)));

  traffic().CutNext(REQUEST_USER_RANKING_C2S);
  tap("worldToggle");
  waitFor("notLoaded");
  closeTips();
  screenshot("ranking_failed");
  // The cut struck one request only, so the retry is answered.
  tap("btnRetry");
  waitFor(Row(1));
}

TEST_F(Ranking, ThePlayersOwnRowShowsOnceWhereverTheWorldsListIsScrolled) {
  open();
  tap("worldToggle");
  waitFor(Row(0));
  const Ref<RecyclingList> list = get<RecyclingList>("RankNode/scroll");
  int own = -1;
  // Rows exist only while in view, so the list is scrolled to each index in turn, with two frames
  // to fill the row, until one bears the player's name.
  for (int i = 0; i < list->count() && own < 0; ++i) {
    list->ScrollTo(i);
    step(2);
    if (textOf(Row(i) + "/nameText") == UserInfoModel::Instance().NickName()) own = i;
  }
  // Were the row among the first, it would be in view at the top and the pinned copy would never
  // be tested.
  ASSERT_GT(own, 3) << "the player's row starts out of sight";
  // Counts the pinned copy as one, and the row in the list as one more only if its visible part
  // reaches past the pinned copy by over one unit. With the copy at 0 to 100, a row seen from 0 to
  // 100.5 is hidden behind it and adds nothing, while one seen from 0 to 130 makes two.
  const auto countOwnRows = [&] {
    const Rect view = get<ScrollView>("RankNode/scroll")->rect().worldBounds();
    const bool isPinned = isShown("selfItem");
    const Rect pinned = isPinned ? get<RankItem>("selfItem")->rect().worldBounds() : Rect{};
    // Null once the row has been scrolled out and recycled, which leaves an empty rectangle.
    const Ref<SceneObject> row = list->ShownItem(own);
    const Rect seen = row ? row->rect().worldBounds().Intersection(view) : Rect{};
    const bool isSeenBesidePinned =
        !seen.empty() && (!isPinned || seen.max.y > pinned.max.y + 1 || seen.min.y < pinned.min.y - 1);
    return int(isPinned) + int(isSeenBesidePinned);
  };
  // Position 1 is the top of the list and 0 its end, so this walks down in steps of a twentieth.
  for (float at = 1; at >= 0; at -= 0.05f) {
    get<ScrollView>("RankNode/scroll")->SetNormalizedPosition(1, std::max(at, 0.0f));
    step(2);
    EXPECT_EQ(countOwnRows(), 1) << at;
    if (at == 1) screenshot("ranking_world_top");
  }
  EXPECT_FALSE(isShown("selfItem"));
  screenshot("ranking_world_end");
}

// Each suggested or found player is a row of its own, with its avatar.
// The player's card stays until the server has answered an addition or a removal, and says that it waits.
TEST_F(Ranking, AFriendshipThatIsAwaitedShowsTheSpinnerUntilItsAnswer) {
  open();
  tap("worldToggle");
  // The addition has to come first, as the card offers btnRemove only for a friend.
  const std::pair<protocol::ProtoId, const char*> rows[] = {
      {REQUEST_ADD_FRIEND_C2S, "resumeTip/btnAdd"}, {REQUEST_DELETE_FRIEND_C2S, "resumeTip/btnRemove"}};
  for (const auto& [held, button] : rows) {
    SCOPED_TRACE(button);
    tap(Row(1));
    stallNext(held);
    tap(button);
    // Half the timeout is long enough for the spinner to appear and too short for the request to
    // be given up.
    runFor(Request::kTimeoutSeconds / 2);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
    releaseStalled();
    waitUntilGone("resumeTip");
    EXPECT_FALSE(isShown("LoadingPnl"));
    closeTips();
  }
}

TEST_F(Ranking, AListOfPlayersToAddTakesNoMoreRowsThanThePanelShows) {
  open();
  tap("btnAddFriend");
  protocol::Msg_S2C reply;
  reply.set_protoid(protocol::REQUEST_REFERRAL_FRIEND_LIST_S2C);
  for (int i = 0; i < 5000; ++i) {
    protocol::UserRanking& entry = *reply.mutable_requestreferralfriendlist()->add_rankinglist();
    entry.mutable_userinfo()->set_userid(std::to_string(i));
    entry.mutable_userinfo()->set_nickname(std::to_string(i));
  }
  // Takes the place of the server's own answer to the refresh below.
  traffic().AnswerNext(protocol::EncodeBase64(protocol::BuildPackage(reply, false)),
                       protocol::REQUEST_REFERRAL_FRIEND_LIST_C2S);
  tap("btnRefresh");
  runFor(1);
  EXPECT_EQ(waitFor("addFriendTip/list/content")->childCount(), 50);
}

TEST_F(Ranking, ALongListOfOddEntriesIsShownToItsEnd) {
  open();
  waitFor(Row(0));
  protocol::Msg_S2C reply;
  reply.set_protoid(protocol::REQUEST_USER_RANKING_S2C);
  for (int i = 0; i < 200; ++i) {
    protocol::UserRanking& entry = *reply.mutable_requestuserranking()->add_rankinglist();
    // Ranks run from 1 to 100 for the first hundred entries, and the rest have 0, which is shown
    // as "100+".
    entry.set_index(i < 100 ? i + 1 : 0);
    entry.mutable_userinfo()->set_userid(std::to_string(i));
    // The tag must appear as plain text: a nickname may not colour itself.
    entry.mutable_userinfo()->set_nickname("<color=#FF0000>" + std::to_string(i));
    // An avatar the client does not know falls back to icon_0.
    entry.mutable_userinfo()->set_avatar("unheard of");
  }
  MessageProcessor::AnalysisMessage(reply);
  get<RecyclingList>("RankNode/scroll")->ScrollTo(199);
  EXPECT_EQ(textOf(Row(199) + "/rankText"), "100+");
  EXPECT_EQ(get<Image>(Row(199) + "/icon")->sprite()->name(), "icon_0");
  // 200 entries share fewer than 20 row objects, as rows that leave the view are used again.
  EXPECT_LT(waitFor("RankNode/scroll/content")->childCount(), 20);
  tap(Row(198));
  EXPECT_EQ(textOf("resumeTip/nameText"), "<color=#FF0000>198");
}

// The list asks for 200 players. An answer of a few MiB may hold a million, and the list kept them all.
TEST_F(Ranking, AListKeepsNoMorePlayersThanItAskedFor) {
  open();
  waitFor(Row(0));
  protocol::Msg_S2C reply;
  reply.set_protoid(protocol::REQUEST_USER_RANKING_S2C);
  for (int i = 0; i < 100'000; ++i) {
    protocol::UserRanking& entry = *reply.mutable_requestuserranking()->add_rankinglist();
    entry.set_index(i + 1);
    entry.mutable_userinfo()->set_userid(std::to_string(i));
    entry.mutable_userinfo()->set_nickname(std::to_string(i));
  }
  traffic().AnswerNext(protocol::EncodeBase64(protocol::BuildPackage(reply, false)),
                       REQUEST_USER_RANKING_C2S);
  tap("worldToggle");
  runFor(1);
  const Ref<RecyclingList> list = get<RecyclingList>("RankNode/scroll");
  // The limit is the number the request itself named, so 100,000 entries are cut to the 200 asked
  // for.
  EXPECT_EQ(list->count(), received(REQUEST_USER_RANKING_C2S).back().requestuserranking().pagenum());
  EXPECT_TRUE(isShown(Row(0)));
}

// No player's name is longer than a few dozen characters, and laid out, each byte of text takes hundreds.
TEST_F(Ranking, ANameLongerThanAnyPlayerMayHaveIsRefused) {
  open();
  waitFor(Row(0));
  protocol::Msg_S2C reply;
  reply.set_protoid(protocol::REQUEST_USER_RANKING_S2C);
  protocol::UserRanking& entry = *reply.mutable_requestuserranking()->add_rankinglist();
  entry.set_index(1);
  entry.mutable_userinfo()->set_userid("1");
  // 2 << 20 is 2,097,152 characters, or 2 MiB.
  entry.mutable_userinfo()->set_nickname(std::string(2 << 20, 'M'));
  traffic().AnswerNext(protocol::EncodeBase64(protocol::BuildPackage(reply, false)),
                       REQUEST_USER_RANKING_C2S);
  tap("worldToggle");
  runFor(1);
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("nickName is longer")));
  // Row 0 may be missing or show an earlier player; only the long name is ruled out. isShown comes
  // first so that the text of a missing row is not read.
  EXPECT_FALSE(isShown(Row(0)) && textOf(Row(0) + "/nameText").size() > 1000);
}

}  // namespace
