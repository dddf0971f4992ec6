/*
 * Builds small scenes from XML templates, plays pointer input and time into them, and checks what
 * listeners heard, where things lie, how text breaks and how much heap is held. Probe is the
 * listener: it adds a line to a shared list, which the tests read through Events(). An expectation
 * on Events() lists just what was heard since the previous read. Changes to layout and scrolling
 * are checked after a step, which gives the scene a frame to apply them. The memory tests take the
 * difference of two counts from the sanitizer's allocator, so what is allocated between the two
 * counts decides the result.
 */
#include "support/toolkit.h"

#include <gmock/gmock.h>
#include <sanitizer/allocator_interface.h>

#include "engine/idle_memory.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
using enum PointerAction;

/// Notes the events of a plain listener.
class Probe : public Component, public PointerHandler {
 public:
  Probe() : PointerHandler({Enter, Down, Up, Click}) {}
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override {
    // Destroys the object before the note is taken, so its name must stay readable until the
    // handler returns.
    if (fatal) object().DestroyNow();
    Note("click");
  }

  bool fatal = false;
  // May stay unset, unlike a ScrollView's content, whose absence is a template error.
  OptionalRef<SceneObject> other;
  // Lets a template set these two as attributes, such as fatal="true" or other="inner".
  TEMPLATE_FIELDS(Probe, Component, fatal, other)

 private:
  // Puts the object's name before the event. A Probe element without a name adds its component to
  // the object around it, so it reports under that object's name.
  void Note(const std::string& what) const { Shared<Heard>().events.push_back(object().name() + " " + what); }
};
REGISTER_COMPONENT(Probe);

// Object "a" carries two Probes, and its child "face" has none, so what hits the face reaches
// both: enter, down and up are each heard twice. The fatal one hears the click first and destroys
// the object, so the second never hears it, which leaves seven events.
TEST_F(ToolkitTest, AClickBubblesAndMayDestroyItsOwnObject) {
  Build(R"(<Probe name="a" fatal="true"><Probe/><Image name="face" size="200"/></Probe>)");
  tap("face");
  EXPECT_THAT(Events(), ElementsAre("a enter", "a enter", "a down", "a down", "a up", "a up", "a click"));
  EXPECT_FALSE(isShown("a"));
}

TEST_F(ToolkitTest, AFastStrokeEntersEveryCellAndClicksNone) {
  Build(R"(<HorizontalLayout name="row" size="160 40">
             <Image name="a" size="40"><Probe/></Image> <Image name="b" size="40"><Probe/></Image>
             <Image name="c" size="40"><Probe/></Image> <Image name="d" size="40"><Probe/></Image>
           </HorizontalLayout>)");
  // The stroke goes from a to d, yet b and c must be entered in order on the way. The up goes to
  // a, which took the down, and no click follows because the stroke ended on another cell.
  dragBetween(BoundsOf("a").center(), BoundsOf("d").center(), 1);
  EXPECT_THAT(Events(), ElementsAre("a enter", "a down", "b enter", "c enter", "d enter", "a up"));

  // The stroke already entered d, so no second enter comes. Focus is lost in the middle of the
  // press, which must then give a single up and no click, though the pointer never left the cell.
  press(BoundsOf("d").center());
  engine().SetFocus(false);
  release();
  EXPECT_THAT(Events(), ElementsAre("d down", "d up"));
}

TEST_F(ToolkitTest, MasksAndGroupsDecideWhatIsHit) {
  Build(R"(<Image name="floor" at="fill"><Probe/>
             <RectMask name="window" size="100"><Image name="inside" size="400"><Probe/></Image></RectMask>
             <CanvasGroup name="ghost" blocksRaycasts="false"><Image name="sheet" size="900"><Probe/></Image></CanvasGroup>
           </Image>)");
  // The sheet comes last and covers the middle, but its group does not block, so the tap falls
  // through to the image in the window.
  tapAt(Screen::Size() / 2.0f);
  EXPECT_EQ(Events().back(), "inside click");
  // A point 100 away on both axes is outside the window, which reaches 50 from the middle, though
  // still within the 400 wide image inside it. The mask must cut the hit as it cuts the picture.
  tapAt(Screen::Size() / 2.0f + 100.0f);
  EXPECT_EQ(Events().back(), "floor click");
}

TEST_F(ToolkitTest, WhatIsHitFollowsEveryChangeBetweenTwoTaps) {
  // The scene's hit test is kept from one tap to the next while nothing changes.
  Build(R"(<Image name="floor" at="fill"><Probe/>
             <CanvasGroup name="group"><Image name="top" size="200"><Probe/></Image></CanvasGroup>
           </Image>)");
  const auto middle = [&] {
    tapAt(Screen::Size() / 2.0f);
    return Events().back();
  };
  EXPECT_EQ(middle(), "top click");
  EXPECT_EQ(middle(), "top click");
  const Ref<engine::Canvas> lifted = find("group")->Add<engine::Canvas>();
  // Nearly all changes come in pairs, one that takes "top" out of the way and one that puts it
  // back, so a stale hit test shows in either direction. The move by 300 clears the middle because
  // "top" reaches 100 from its centre.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"floor click", [&] { get<Image>("top")->SetRaycastTarget(false); }},
      {"top click", [&] { get<Image>("top")->SetRaycastTarget(true); }},
      {"floor click", [&] { get<CanvasGroup>("group")->SetBlocksRaycasts(false); }},
      {"top click", [&] { get<CanvasGroup>("group")->SetBlocksRaycasts(true); }},
      {"floor click", [&] { lifted->SetTakesPointer(false); }},
      {"top click", [&] { lifted->SetTakesPointer(true); }},
      {"floor click", [&] { find("top")->rect().SetLocalPosition({300, 0, 0}); }},
      {"top click", [&] { find("top")->rect().SetLocalPosition({0, 0, 0}); }},
      {"floor click", [&] { find("top")->SetActive(false); }},
  };
  for (const auto& [heard, change] : changes) {
    change();
    EXPECT_EQ(middle(), heard);
  }
}

// The content is 3000 high in a view of 600, which leaves 2400 to scroll.
constexpr std::string_view kScroller = R"(
  <ScrollView name="list" size="400 600"><RectMask/>
    <Image name="content" at="fill-top" height="3000"><Probe/></Image>
    <Object name="item" at="fill-top" height="100" active="false"/>
    <RecyclingList/>
  </ScrollView>)";

TEST_F(ToolkitTest, AScrollViewTakesTheClickCoastsSpringsBackAndRests) {
  const Ref<ScrollView> list = Build(kScroller)->Get<ScrollView>();
  EXPECT_EQ(list->normalizedPosition().y, 1);
  drag("list", {0, 200});
  // The content hears the up but no click, since the drag became a scroll.
  EXPECT_THAT(Events(), ElementsAre("content enter", "content down", "content up"));
  runFor(6);
  // The finger moved 200, so a position beyond 400 can come only from coasting on after the
  // release.
  EXPECT_GT(list->content->rect().anchoredPosition().y, 400);
  EXPECT_EQ(list->velocity, Vec2(0));

  list->ScrollToTop();
  drag("list", {0, -250}, 20);
  // A position of 1 is the top, so more than 1 means that the content was pulled past its edge.
  EXPECT_GT(list->normalizedPosition().y, 1);
  runFor(2);
  EXPECT_FLOAT_EQ(list->normalizedPosition().y, 1);

  // Takes any redraw asked for so far, so that the check below tells of the five steps alone: a
  // list at rest must not keep the screen drawing.
  engine::Scene::Current().TakeRedraw();
  step(5);
  EXPECT_FALSE(engine::Scene::Current().TakeRedraw());
}

TEST_F(ToolkitTest, ARecyclingListKeepsOnlyWhatIsInView) {
  const Ref<RecyclingList> list = Build(kScroller)->Get<RecyclingList>();
  list->SetItems(1000, nullptr);
  list->ScrollTo(500);
  step();
  // Y grows upwards, so equal max.y means that row 500 lies at the top edge of the view.
  EXPECT_NEAR(list->ShownItem(500)->rect().worldBounds().max.y, BoundsOf("list").max.y, 0.1);
  EXPECT_FALSE(list->ShownItem(0));
  // Rows of 100 in a view of 600 need six, or seven when partly scrolled, against the 1000 items
  // set.
  EXPECT_LE(find("content")->childCount(), 8);
}

TEST_F(ToolkitTest, GroupsFollowTheirChildrenAndLeaveThemAloneWhenDisabled) {
  const Ref<SceneObject> column = Build(R"(
    <VerticalLayout name="column" at="bottom-left" width="300" spacing="10" padding="20" stretch="true">
      <SizeFitter height="true"/>
      <Text name="words" font="NumFont" fontSize="40" lineSpacing="1" text="one"><SizeFitter height="true"/></Text>
      <Object name="hidden" height="500" active="false"/>
      <GridLayout name="grid" cellSize="100 50" spacing="10" align="TopLeft"><SizeFitter height="true"/>
        <Object name="a"/><Object name="b"/><Object name="c"/>
      </GridLayout>
    </VerticalLayout>)");
  // Padding, text, spacing, grid, padding: 200. The grid has 300 - 40 = 260 of width, room for two
  // cells (210) but not three (320), so its three cells take two rows: 50 + 10 + 50 = 110. The
  // hidden child adds neither its 500 nor a spacing.
  EXPECT_EQ(column->rect().height(), 20 + 40 + 10 + 110 + 20);
  EXPECT_EQ(BoundsOf("c"), (Rect{{20, 20}, {120, 70}}));

  get<Text>("words")->SetText("one two three four five");
  step();
  // The longer text wraps to two lines of 40, and the column grows by as much.
  EXPECT_EQ(column->rect().height(), 20 + 80 + 10 + 110 + 20);

  // Were the grid still enabled, hiding "a" would move "c" up into the first row.
  get<GridLayout>("grid")->SetEnabled(false);
  find("a")->SetActive(false);
  step();
  EXPECT_EQ(BoundsOf("c"), (Rect{{20, 20}, {120, 70}}));
}

TEST_F(ToolkitTest, LinesBreakWhereReadersExpect) {
  const std::vector<engine::FontPtr> fonts{assets.FindFont("NumFont"),
                                           assets.FindFont("SourceHanSansCN_Regular")};
  // Breaks the text at a width in ems and spells each line out from its range of characters, so
  // markup that was consumed does not appear.
  const auto lines = [&](std::string_view text, float ems, bool markup = true) {
    const engine::ShapedText shaped(text, fonts, markup);
    std::vector<std::string> result;
    for (const auto& line : shaped.Break(ems).lines) {
      std::u32string codes;
      for (size_t i = line.first; i < line.end; ++i) codes += shaped.characters()[i].code;
      result.push_back(utf8::Encode(codes));
    }
    return result;
  };
  // Filling the first line with three would leave the comma to start the next, so "吗" goes down
  // with it. The second line then stops at two, lest "友" end the paragraph alone.
  EXPECT_THAT(lines("你好吗，朋友", 3), ElementsAre("你好", "吗，", "朋友"));  // No line begins with "，".
  // Nor does a paragraph end on a character alone, when one more fits beside it.
  EXPECT_THAT(lines("种类比任何国家都多。\n比任何国家都多。", 8),
              ElementsAre("种类比任何国家", "都多。", "比任何国家都多。"));
  EXPECT_THAT(lines("国家都多", 1), ElementsAre("国", "家", "都", "多")) << "nothing fits beside it";
  EXPECT_THAT(lines("你好吗", 2), ElementsAre("你好", "吗")) << "the line before has none to spare";
  // The no-break space holds the number and its unit together, and the ordinary space stays at the
  // end of the line it broke.
  EXPECT_THAT(lines("go 10\u00A0km", 3), ElementsAre("go ", "10\u00A0km"));
  EXPECT_THAT(lines("a\n\nb", 9), ElementsAre("a", "", "b"));
  // A hexadecimal colour and its closing tag are consumed, while the tag with a colour name stays
  // as text.
  EXPECT_THAT(lines("<color=#FF0000>a</color><color=red>", 99), ElementsAre("a<color=red>"));
  EXPECT_THAT(lines("<color=#FF0000>a", 99, false), ElementsAre("<color=#FF0000>a"));
}

TEST_F(ToolkitTest, AChineseFontIsReadWhereItLiesInItsBundleAndCopiesLittleOfIt) {
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  const std::vector<engine::FontPtr> fonts{assets.FindFont("SourceHanSansCN_Bold")};
  const engine::ShapedText shaped("你好，朋友 10", fonts, false);
  ASSERT_EQ(shaped.characters().size(), 8u);
  EXPECT_GT(fonts[0]->Shape(U"你").at(0).advance, 0.9f);
  EXPECT_FALSE(fonts[0]->Rasterize(fonts[0]->Shape(U"好").at(0).glyph, 40, 0).picture.empty());
  // Some 240 KiB, the outlines' index and sizes among it; copies of its tables and the blocks that it was
  // read through took 400 KiB more.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - before, 400u << 10);
}

TEST_F(ToolkitTest, AChineseFaceLaysOutNoHintersTablesForGlyphsDrawnWithoutHints) {
  const engine::FontPtr font = assets.FindFont("SourceHanSansCN_Bold");
  // Counted after the font is found, so that the limit covers just what the first question to the
  // face brings in.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  ASSERT_TRUE(font->Has(U'你'));
  // Some 170 KiB, the outlines' index among it; the PostScript hinter's tables for each subfont took 60 KiB
  // more.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - before, 200u << 10);
  EXPECT_FALSE(font->Rasterize(font->Shape(U"你").at(0).glyph, 40, 0).picture.empty());
}

TEST_F(ToolkitTest, AChineseFaceThatTheSettledScreenDoesNotReadClosesAndOpensAgainAlike) {
  const engine::FontPtr read = assets.FindFont("SourceHanSansCN_Bold");
  const engine::FontPtr unread = assets.FindFont("SourceHanSansCN_Regular");
  const auto glyphs = [](const engine::FontPtr& font) {
    std::vector<std::pair<uint32_t, float>> shapes;
    for (const auto& [glyph, advance] : font->Shape(U"你好，朋友")) shapes.emplace_back(glyph, advance);
    return shapes;
  };
  // Shaping with both faces opens both, so the count below starts with the tables of two faces
  // held.
  const auto shapes = glyphs(read), unreadShapes = glyphs(unread);
  const engine::Picture drawn = read->Rasterize(shapes[0].first, 40, 0).picture;
  step();
  const size_t open = __sanitizer_get_current_allocated_bytes();
  // A screen settles a second after its pictures last changed; the text that it reads on every frame, as a
  // clock's, keeps its face.
  engine::IdleMemory::NoteDrawing(/*newPictures=*/true);
  // The frames must outlast the second that a screen takes to settle.
  for (int frame = 0; frame < 70; ++frame) {
    read->Has(U'你');
    step();
  }
  const size_t settled = __sanitizer_get_current_allocated_bytes();
  // One face holds some 170 KiB, so a drop between 120 and 240 KiB means that one closed and the
  // other stayed.
  EXPECT_GT(open, settled + (120u << 10)) << "the unread face held its tables";
  EXPECT_LT(open, settled + (240u << 10)) << "the face read on every frame went too";
  EXPECT_EQ(glyphs(unread), unreadShapes);
  EXPECT_EQ(glyphs(read), shapes);
  const engine::Picture again = read->Rasterize(shapes[0].first, 40, 0).picture;
  EXPECT_EQ(again.size(), drawn.size());
  EXPECT_TRUE(again.pixels() == drawn.pixels()) << "the glyph drawn from the face opened again";
}

TEST_F(ToolkitTest, ALetterThatTheLatinFontDrawsUnclearlyComesFromTheChineseOne) {
  const std::vector<engine::FontPtr> fonts{assets.FindFont("NumFont"),
                                           assets.FindFont("SourceHanSansCN_Regular")};
  const engine::ShapedText shaped("QQ 10q", fonts, false);
  std::string sources;
  for (const auto& character : shaped.characters()) sources += std::to_string(character.font);
  // One digit for each character, the index of its font: both capitals take the second, and the
  // space, the digits and the small q take the first.
  EXPECT_EQ(sources, "110000") << "Q alone is left to the second font";
}

TEST_F(ToolkitTest, TheOldToggleGoesOffBeforeTheNewOneComesOn) {
  Build(R"(<ToggleGroup name="tabs">
             <Toggle name="a" group="tabs" size="100" isOn="true"><Image/></Toggle>
             <Toggle name="b" group="tabs" size="100" pos="200 0"><Image/></Toggle>
           </ToggleGroup>)");
  std::vector<std::string> changes;
  for (const std::string name : {"a", "b"}) {
    // The name is captured by value because the loop's own goes at the end of each turn.
    get<Toggle>(name)->onValueChanged =
        Bind(this, [&, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
  }
  tap("b");
  // A second tap on the toggle that is on changes nothing, so it adds no entry to the list.
  tap("b");
  get<Toggle>("a")->SetIsOn(true);
  EXPECT_THAT(changes, ElementsAre("a off", "b on", "b off", "a on"));
}

TEST_F(ToolkitTest, ACopyRemapsTheReferencesInsideIt) {
  const Ref<SceneObject> root = Build(R"(
    <Object name="root"><Object name="outside"/>
      <Probe name="item" other="inner"><Probe name="inner" other="outside"/></Probe>
    </Object>)");
  const Ref<Probe> copy = Spawn(get<Probe>("item"), root);
  // The copy's reference leads to the copied child, while the one to "outside", which was not
  // copied, still leads to the original.
  EXPECT_EQ(copy->other, copy->object().child(0));
  EXPECT_EQ(copy->other->Get<Probe>()->other, find("outside"));
}

TEST_F(ToolkitTest, AnObjectWithAnImageTakesLittleOfTheHeap) {
  // A board holds some 1,100 objects and 600 images, so each byte of either counts many hundred times.
  const Ref<SceneObject> root = Build(R"(<Object name="root"><Image name="item" color="#FFFFFF"/></Object>)");
  constexpr int kCopies = 100;
  const auto copy = [&] {
    std::vector<Ref<SceneObject>> copies;
    // Room for all at once keeps the list in a single block, whose size is subtracted below.
    copies.reserve(kCopies);
    for (int made = 0; made < kCopies; ++made) copies.push_back(&Spawn(get<Image>("item"), root)->object());
    return copies;
  };
  // The first copies make room for all that follow, in the root's children and the lifelines.
  for (const Ref<SceneObject>& made : copy()) made->DestroyNow();
  step();
  const size_t before = __sanitizer_get_current_allocated_bytes();
  const std::vector<Ref<SceneObject>> copies = copy();
  // The object (200 bytes, its components within it) and its image (136), and what the copy keeps beside
  // them; less the list of handles. Padding between the fields, the flags in bytes of their own and a block
  // of the heap for the components would add 56.
  const size_t held =
      __sanitizer_get_current_allocated_bytes() - before - copies.capacity() * sizeof(copies[0]);
  // Object and image take 336 bytes, which leaves 20 for the rest. The 56 more would go over the
  // limit.
  EXPECT_LE(held / kCopies, 356u);
}

TEST_F(ToolkitTest, AMistakeInATemplateNamesItsLine) {
  // Pairs a faulty element with a part of the message it must give. Two objects named "b" make the
  // reference ambiguous, and "nan" is refused as a size.
  const std::pair<std::string, std::string> mistakes[] = {
      {R"(<Imge name="a"/>)", "no component Imge"},
      {R"(<Image name="a" colour="#FFFFFF"/>)", "no field colour"},
      {R"(<Image name="a" sprite="gone"/>)", "no sprite gone"},
      {R"(<Image name="a" fit="Snug"/>)", "no value Snug"},
      {R"(<Image name="a" size="nan"/>)", "not a number"},
      {R"(<ScrollView name="a"/>)", "content: is not set"},
      {R"(<Probe name="a" other="b"><Object name="b"/><Object name="b"/></Probe>)", "could be"},
      {R"(<Image name="a" size=1/>)", "attribute"},
  };
  for (const auto& [xml, reason] : mistakes) {
    // The root tag takes the first line, so the mistake must be reported on the second.
    EXPECT_THAT(
        [&] { Build("<Object name='root'>\n" + xml + "\n</Object>"); },
        ThrowsMessage<engine::TemplateError>(testing::AllOf(HasSubstr("test.xml:2:"), HasSubstr(reason))));
  }
  // A template that fails must leave no half-built objects in the scene.
  EXPECT_THAT(engine::Scene::Current().root().children(), IsEmpty());
}

}  // namespace
