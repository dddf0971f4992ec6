/*
 * Tests the carousels, pagers and lists that scroll by drag, flick, wheel or timer. Row makes the
 * pages, and Carousel or Pager puts them into a scroller named "view"; centred looks for the pages
 * under "view/content", so both names must stay as they are. A typical check swipes, lets the
 * scroller come to rest and asks which page lies in the middle.
 */
#include <fmt/format.h>

#include "ui/widget_test.h"
#include "ui/widgets/combined_scroll_rect.h"
#include "ui/widgets/scroll_rect_child_center.h"
#include "ui/widgets/scroll_rect_paged.h"
#include "ui/widgets/super_scroll.h"

using testing::ElementsAre;

namespace {

constexpr int kHeld = 30;  // Frames without movement, after which a release is no flick.

/// Pages named from "0" on.
std::string Row(int pages, int width = 1080, const std::string& inside = "") {
  std::string xml = R"(<HorizontalLayout name="content" at="fill-left"><SizeFitter width="true"/>)";
  for (int i = 0; i < pages; ++i) {
    xml += fmt::format(R"(<Image name="{}" size="{} 1200">{}</Image>)", i, width, inside);
  }
  return xml + "</HorizontalLayout>";
}

// The inside is pasted in after the centring component, so a test can put a further component
// before its row, as the endless carousel does.
std::string Carousel(const std::string& inside) {
  return R"(<ScrollView name="view" at="fill" horizontal="true" vertical="false" decelerationRate="0.001">
              <ScrollRectChildCenter moveTime="0.35" minSpeed="2000" scrollRate="0.1" easeOut="true"/>)" +
         inside + "</ScrollView>";
}

std::string Pager(const std::string& tag, const std::string& inside, const std::string& settings = "") {
  return fmt::format(R"(<{0} name="view" at="fill" horizontal="true" {1}>{2}</{0}>)", tag, settings, inside);
}

struct Scrollers : WidgetTest {
  // A negative distance moves the pointer left and so brings the next page. The drag is laid
  // evenly about the middle of the screen, and pauseFrames holds the pointer still before the
  // release.
  void swipe(float by, int pauseFrames = 0, int frames = 10) {
    dragBetween(middle() - Vec2(by / 2, 0), middle() + Vec2(by / 2, 0), frames, pauseFrames);
  }
  /// The page that lies exactly in the middle of the screen once all is at rest.
  std::string centred(double seconds = 1) {
    runFor(seconds);
    for (const Ref<SceneObject>& page : root->Find("view/content")->children()) {
      if (std::abs(page->rect().worldBounds().center().x - middle().x) < 0.1f) return page->name();
    }
    return "none";
  }
};

TEST_F(Scrollers, ASwipeTurnsOneCardAndStopsAtTheEnds) {
  build(Carousel(Row(3)));
  const struct {
    float by;
    int pauseFrames, frames;
    std::string card;
  } swipes[] = {{400, kHeld, 10, "0"}, {-80, kHeld, 10, "0"},  {-330, kHeld, 10, "1"},
                {-200, 0, 4, "2"},     {-900, kHeld, 10, "2"}, {700, 0, 8, "1"}};
  for (const auto& [by, pauseFrames, frames, card] : swipes) {
    swipe(by, pauseFrames, frames);
    EXPECT_EQ(centred(), card) << by;
    EXPECT_EQ(the<ScrollRectChildCenter>()->currentCenter->name(), card);
  }
}

TEST_F(Scrollers, ASwipeThatCatchesAGlideTurnsOneMore) {
  build(Carousel(Row(4)));
  swipe(-330, kHeld);
  // Only five frames pass, so the glide to card "1" is still under way when the second swipe
  // catches it. That swipe counts from the card aimed at, and ends on "2".
  step(5);
  swipe(-330, kHeld);
  EXPECT_EQ(centred(), "2");
}

TEST_F(Scrollers, CentringByNameIsImmediateAndTellsEveryCardItsDistance) {
  build(Carousel(Row(3)));
  std::map<std::string, float> distances;
  the<ScrollRectChildCenter>()->onItemChanged +=
      Bind(this, [&](Ref<SceneObject> card, float distance) { distances[card->name()] = distance; });
  the<ScrollRectChildCenter>()->SetCenter("2");
  // An unknown name leaves the centre where it was.
  the<ScrollRectChildCenter>()->SetCenter("no such card");
  step();
  EXPECT_EQ(centred(0), "2");
  // The distance stops at 1: card "0" lies two pages away and is told the same as its neighbour
  // "1".
  EXPECT_EQ(distances, (std::map<std::string, float>{{"0", 1}, {"1", 1}, {"2", 0}}));
  EXPECT_EQ(centred(), "2");
}

TEST_F(Scrollers, EveryPagerTurnsByTheWheelAndKeepsItsPageWhenTheWindowChanges) {
  Screen::SetMatchHeight(true);
  for (const std::string& xml :
       {Carousel(Row(4)), Pager("SuperScroll", Row(4)), Pager("PanelScrollRectCenter", Row(4))}) {
    Screen::Resize({540, 960});
    build(xml);
    // The wheel acts on what lies under the pointer, so the pointer has to be over the view.
    moveTo(middle());
    for (const char* page : {"1", "2"}) {
      engine::Input::Post(engine::input::Wheel{{0, -1}});
      EXPECT_EQ(centred(), page) << xml;
    }
    // A wider window of the same height moves the middle of the screen, so the pager must place
    // its page anew.
    Screen::Resize({720, 960});
    EXPECT_EQ(centred(), "2") << xml;
    // The next pass builds another view of the same name, so this one must be gone before it.
    root->DestroyNow();
  }
}

TEST_F(Scrollers, AnEndlessCarouselComesRoundAgain) {
  build(Carousel("<ScrollRectCircle/>" + Row(5)));
  the<ScrollRectChildCenter>()->SetCenter("4");
  EXPECT_EQ(centred(), "4");
  // The cards are put in a new order around the centre: "4" becomes the third of five, with two
  // cards on either side to swipe to.
  EXPECT_EQ(the<ScrollRectChildCenter>()->currentCenter->siblingIndex(), 2);
  for (const char* card : {"0", "1", "2", "3", "4", "0"}) {
    swipe(-330, kHeld);
    EXPECT_EQ(centred(), card);
  }
}

TEST_F(Scrollers, AFlickTurnsExactlyOnePanelAndASlowDragSnapsToTheNearest) {
  build(Pager("PanelScrollRectCenter", Row(4)));
  // The same 100 is too short when held, but turns a panel as a flick. The flick of 800 also turns
  // just one.
  swipe(-100, kHeld);
  EXPECT_EQ(centred(), "0");
  swipe(-100);
  EXPECT_EQ(centred(), "1");
  swipe(-800);
  EXPECT_EQ(centred(), "2");
  EXPECT_EQ(the<PanelScrollRectCenter>()->currentIndex, 2);
}

TEST_F(Scrollers, PanelsAdvanceByThemselvesButNotUnderThePointer) {
  build(Pager("PanelScrollRectCenter", Row(2), R"(isAutoLoop="true" loopTimeSpace="2")"));
  EXPECT_EQ(centred(2.5), "1");
  // The pointer rests on the panel for 300 frames, longer than the two seconds between turns, and
  // nothing turns. The wait begins anew at the release: 1.5 seconds later the page is still "1",
  // and after one more second it has come round to "0".
  swipe(50, 300);
  EXPECT_EQ(centred(1.5), "1");
  EXPECT_EQ(centred(), "0");
}

TEST_F(Scrollers, TheOneItemCarouselStepsOnceAndShowsOnlyTheNeighbours) {
  build(Pager("SuperScroll", Row(5)));
  const Ref<SuperScroll> carousel = the<SuperScroll>();
  carousel->Init(carousel->content->child(1), false);
  swipe(-60, kHeld);
  EXPECT_EQ(centred(), "2");
  std::string shown;
  for (const Ref<SceneObject>& item : carousel->content->children())
    shown += item->activeSelf() ? item->name() : "";
  // Only the centred item and the one on each side stay active.
  EXPECT_EQ(shown, "123");

  carousel->Init(carousel->GetFirstItem(), false);
  press({20, middle().y});
  moveTo({1000, middle().y});
  // The pointer goes 980 to the right, but at the first item the pull is stopped at half a screen,
  // and the release brings the item back.
  EXPECT_EQ(carousel->GetFirstItem()->rect().worldBounds().min.x, Screen::Width() / 2);
  release();
  EXPECT_EQ(centred(), "0");
}

TEST_F(Scrollers, PingPongTurnsAtTheEnds) {
  build(Pager("SuperScroll", Row(3), R"(isAutoPingPong="true" pingpongTimeSpace="1")"));
  // Puts the readings halfway between the turns, at 1.5 seconds, 2.5 and so on, while the turns
  // come at each full second.
  runFor(0.5);
  // Elements in braces are evaluated from left to right, so each call runs one second further than
  // the one before.
  EXPECT_THAT((std::array{centred(), centred(), centred(), centred(), centred()}),
              ElementsAre("1", "2", "1", "0", "1"));
}

TEST_F(Scrollers, AnInnerListHandsSidewaysDragsToThePanelAroundIt) {
  build(Pager("PanelScrollRectCenter",
              Row(2, 1080, R"(<CombinedChildScrollRect name="list" at="fill" panelScrollRect="view">
                                <Image name="content" at="fill-top" height="4000"/>
                              </CombinedChildScrollRect>)")));
  // Mostly upward, so the inner list takes the whole drag and moves by 300, while its sideways 60
  // leaves the panel alone. The hold before the release keeps the list from gliding on.
  dragBetween(middle(), middle() + Vec2(-60, 300), 10, kHeld);
  EXPECT_EQ(centred(), "0");
  EXPECT_NEAR(the<CombinedChildScrollRect>()->content->rect().anchoredPosition().y, 300, 5);
  swipe(-200);
  EXPECT_EQ(centred(), "1");
}

TEST_F(Scrollers, APullPastTheEndAsksForOnePageUntilItHasLoaded) {
  build(R"(<ScrollRectPaged name="view" at="fill">
             <VerticalLayout name="content" at="fill-top">
               <SizeFitter height="true"/><Image name="rows" size="1080 4000"/>
             </VerticalLayout>
           </ScrollRectPaged>)");
  const Ref<ScrollRectPaged> list = the<ScrollRectPaged>();
  int requests = 0;
  list->SetActions(Bind(this, [&] { ++requests; }), nullptr);
  // Returns the running total of requests, so the checks below build on each other: 50 is too
  // short to ask, the first 400 asks, and the second does not until PageLoadComplete has been
  // called.
  const auto pull = [&](float by) {
    list->SetNormalizedPosition(1, 0);
    dragBetween(middle(), middle() + Vec2(0, by), 10, kHeld);
    return requests;
  };
  EXPECT_EQ(pull(50), 0);
  EXPECT_EQ(pull(400), 1);
  EXPECT_EQ(pull(400), 1);
  list->PageLoadComplete();
  EXPECT_EQ(pull(400), 2);
}

}  // namespace
