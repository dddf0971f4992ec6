// Drawing: pictures decoded at the size they are drawn at, captures, the damage of a frame, grounds, veils,
// sheets, rings and turned pictures, and what a walk takes again; each frame drawn in part held to the same
// drawn whole.
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/clock.h"
#include "engine/input/hit_tester.h"
#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "support/draw_lists.h"
#include "support/toolkit.h"

namespace {

using engine::Pixel;
using testing::ElementsAre;
using testing::IsEmpty;

/// Has its object move as one while `moving`, as a drawer's slide does.
class Slides : public Component {
 public:
  void Present(engine::Appearance& appearance) const override { appearance.movesAsOne = moving; }

  bool moving = true;
  TEMPLATE_FIELDS(Slides, Component, moving)
};
REGISTER_COMPONENT(Slides);

/// A menu that opens or closes over the still screen, as `change` does to it or not, and whether it is still.
struct VeilCase {
  const char* what;
  std::function<void()> change;
  bool still;
};

TEST_F(ToolkitTest, AFrameNeverWaitsForALargePictureAndAsksToBeDrawnAgain) {
  std::promise<void> go;
  const engine::PixelSize size(1000);
  const auto decode = [size, wait = go.get_future().share()] {
    wait.get();
    return engine::Picture(size, {255, 0, 0, 255});
  };
  Build(R"(<Image name="a" at="fill"/>)")
      ->Get<Image>()
      ->SetSprite(std::make_shared<engine::Sprite>("", size, engine::Insets(), decode));
  engine::Scene::Current().TakeRedraw();
  // Until it comes, it paints nothing, and costs the driver no pass over the pixels that it will cover.
  EXPECT_TRUE(Screen::BuildDrawList().commands.empty());
  go.set_value();
  while (engine::Scene::Current().TakeRedraw()) Screen::BuildDrawList();
  EXPECT_EQ(Screen::BuildDrawList().commands.size(), 1);
  EXPECT_EQ(Screen::Capture().at(500, 500), (Pixel{255, 0, 0, 255}));
}

TEST_F(ToolkitTest, ALargePictureIsKeptAtTheSizeItIsDrawnAtWhereThatIsSmallerThanItsLevel) {
  const Ref<Image> image = Build(R"(<Image name="a" at="bottom"/>)")->Get<Image>();
  int decodes = 0;
  const auto decode = [&decodes] {
    ++decodes;
    return engine::Picture({1080, 360}, {200, 100, 50, 255});
  };
  const auto picture = [&decode] {
    return std::make_shared<engine::Sprite>("ground", engine::PixelSize(1080, 360), engine::Insets(), decode);
  };
  engine::TextureCache textures;
  // The sizes of the textures made by a frame drawn with the image at `units` of the canvas, 540 pixels wide.
  const auto made = [&](engine::Vec2 units) {
    image->rect().SetSizeDelta(units);
    engine::UpdateLayout();
    engine::Shared<engine::DecodeBudget>() = {engine::DecodeBudget::kUnlimited};
    engine::DrawList list;
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, list);
    std::vector<engine::PixelSize> sizes;
    for (const engine::TextureChange& change : textures.TakeChanges()) {
      if (change.kind == engine::TextureChange::Kind::Create && change.place != engine::PixelSize(512))
        sizes.push_back(change.place);
    }
    return sizes;
  };
  const struct {
    engine::Vec2 units;
    engine::PixelSize kept;
  } cases[] = {
      {{1200, 400}, {600, 200}},    // below its whole size, and above the next level
      {{800, 300}, {400, 150}},     // below the next level's 540 x 180
      {{540, 180}, {270, 90}},      // a level's own size
      {{2160, 720}, {1080, 360}},   // its own size
      {{3000, 1000}, {1080, 360}},  // and never larger
      {{1201, 400}, {1080, 360}},   // not on whole pixels, where its copy would be sampled again between them
  };
  for (const auto& [units, kept] : cases) {
    SCOPED_TRACE(testing::Message() << units.x << " x " << units.y);
    image->SetSprite(picture());
    EXPECT_THAT(made(units), ElementsAre(kept));
  }

  // Between pixels, as it slides in, it is drawn from its level; at rest on whole pixels, from its copy.
  image->SetSprite(picture());
  decodes = 0;
  image->rect().SetAnchoredPosition({0, -0.5f});
  EXPECT_THAT(made({1200, 400}), ElementsAre(engine::PixelSize(1080, 360)));
  image->rect().SetAnchoredPosition({0, 0});
  EXPECT_THAT(made({1200, 400}), ElementsAre(engine::PixelSize(600, 200)));
  EXPECT_THAT(made({1200, 400}), IsEmpty());
  EXPECT_EQ(decodes, 2);
}

TEST_F(ToolkitTest, ALargePictureAtRestOnWholePixelsIsHeldInBlocksWhereTheRendererTakesThem) {
  const Ref<Image> image = Build(R"(<Image name="a" at="bottom"/>)")->Get<Image>();
  image->rect().SetSizeDelta({1200, 400});
  const auto picture = [] {
    return std::make_shared<engine::Sprite>("ground", engine::PixelSize(1080, 360), engine::Insets(),
                                            [] { return engine::Picture({1080, 360}, {200, 100, 50, 255}); });
  };
  // What the frames make of the picture, once it has come from the thread that decodes it.
  const auto made = [&](float y, bool takesBlocks) {
    image->SetSprite(picture());
    image->rect().SetAnchoredPosition({0, y});
    engine::UpdateLayout();
    engine::TextureCache textures;
    textures.SetTakesBlocks(takesBlocks);
    for (int frame = 0; frame < 2000; ++frame) {
      engine::Shared<engine::DecodeBudget>() = {engine::DecodeBudget::kTexelsInAFrame};
      engine::DrawList list;
      engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, list);
      for (engine::TextureChange& change : textures.TakeChanges()) {
        if (change.place != engine::PixelSize(512) && change.kind != engine::TextureChange::Kind::Write)
          return change;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine::TextureChange{engine::TextureChange::Kind::Release, 0};
  };
  const engine::TextureChange resting = made(0, true);
  EXPECT_EQ(resting.kind, engine::TextureChange::Kind::Packed);
  EXPECT_EQ(resting.blocks.size, engine::PixelSize(600, 200));
  EXPECT_TRUE(resting.blocks.opaque);
  // Between pixels it moves, and every frame samples it: blocks would cost each pixel some four times as
  // much.
  EXPECT_EQ(made(-0.5f, true).kind, engine::TextureChange::Kind::Create);
  EXPECT_EQ(made(0, false).kind, engine::TextureChange::Kind::Create);
}

TEST_F(ToolkitTest, ALargePictureBetweenPixelsIsHeldInBlocksOnceItHasRestedAndInTexelsAgainWhileItMoves) {
  // Within a parent, so that a frame of the still screen takes the steps that the frame before took.
  Build(R"(<Object name="hub" at="fill"><Image name="card" at="bottom"/></Object>)");
  const Ref<Image> image = find("card")->Get<Image>();
  image->rect().SetSizeDelta({1200, 400});
  image->SetSprite(
      std::make_shared<engine::Sprite>("card", engine::PixelSize(600, 200), engine::Insets(),
                                       [] { return engine::Picture({600, 200}, {200, 100, 50, 255}); }));
  const auto placed = [&](float y) {
    image->rect().SetAnchoredPosition({0, y});
    engine::UpdateLayout();
  };
  engine::TextureCache textures;
  textures.SetTakesBlocks(true);
  engine::FrameWalk walk;
  engine::DrawList list;
  // The large pictures' textures that a frame makes or lets go of.
  const auto frame = [&] {
    engine::Shared<engine::DecodeBudget>() = {engine::DecodeBudget::kTexelsInAFrame};
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, list, walk);
    std::vector<engine::TextureChange> made;
    for (engine::TextureChange& change : textures.TakeChanges()) {
      if (change.place != engine::PixelSize(512) && change.kind != engine::TextureChange::Kind::Write)
        made.push_back(std::move(change));
    }
    return made;
  };
  // The frames drawn while the picture is on its way from the thread that decodes it, as each asks for
  // the next; what they made.
  const auto untilCome = [&] {
    std::vector<engine::TextureChange> made;
    for (int frames = 0; frames < 2000 && made.empty(); ++frames) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(engine::Shared<engine::DecodeBudget>().anyRefused) << "a frame waiting asks for another";
      made = frame();
    }
    return made;
  };
  const auto until = [&](double due) {
    while (engine::Clock::RealTime() < due) step();
  };
  const auto drawnFrom = [&] {
    std::set<int> textures;
    for (const engine::DrawList::Command& command : list.commands) textures.insert(command.texture);
    return textures;
  };

  // Between pixels it may move in every frame, and it is held in texels.
  placed(-0.5f);
  std::vector<engine::TextureChange> made = frame();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].kind, engine::TextureChange::Kind::Create);
  const int plain = made[0].texture;
  runFor(1);
  EXPECT_THAT(frame(), IsEmpty()) << "a second still";
  // Once it has rested, the still screen draws a frame for it, which paints it again rather than take the
  // steps of the frame before, and it is packed on the other thread.
  const double due = textures.NextTrim();
  ASSERT_LT(due, engine::Clock::RealTime() + 10) << "a still screen draws no frame of its own";
  until(due);
  EXPECT_THAT(frame(), IsEmpty());
  made = untilCome();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].kind, engine::TextureChange::Kind::Packed);
  EXPECT_EQ(made[0].blocks.size, engine::PixelSize(600, 200));
  const int packed = made[0].texture;
  EXPECT_THAT(drawnFrom(), testing::Contains(packed));
  // Its texels go as soon as no frame has drawn them for a second.
  until(textures.NextTrim());
  made = frame();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].kind, engine::TextureChange::Kind::Release);
  EXPECT_EQ(made[0].texture, plain);

  // It moves again: its blocks stand in while it is decoded in texels on the other thread, and no frame
  // waits for it.
  placed(-0.25f);
  EXPECT_THAT(frame(), IsEmpty());
  EXPECT_THAT(drawnFrom(), testing::Contains(packed));
  made = untilCome();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].kind, engine::TextureChange::Kind::Create);
  EXPECT_THAT(drawnFrom(), testing::Not(testing::Contains(packed)));
}

TEST_F(ToolkitTest, ALargePictureThatNobodyWantsAnyMoreIsLetGoOnceDecoded) {
  std::promise<void> go;
  const engine::PixelSize size(1000);
  // The decoding holds the token for as long as anything holds the picture's sprite.
  auto token = std::make_shared<int>();
  const std::weak_ptr<int> held = token;
  auto decode = [size, token = std::move(token), wait = go.get_future().share()] {
    wait.get();
    return engine::Picture(size, {255, 0, 0, 255});
  };
  const Ref<Image> image = Build(R"(<Image name="a" at="fill"/>)")->Get<Image>();
  image->SetSprite(std::make_shared<engine::Sprite>("", size, engine::Insets(), std::move(decode)));
  Screen::BuildDrawList();
  image->SetSprite(nullptr);  // Its screen closes while the picture is on its way.
  go.set_value();
  // The other thread needs real time to finish, and then the frames have to pass.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!held.expired() && std::chrono::steady_clock::now() < giveUp) {
    step();
    Screen::BuildDrawList();
  }
  EXPECT_TRUE(held.expired());
}

TEST_F(ToolkitTest, ACaptureShowsMasksAndAlphaAndSurvivesEncoding) {
  Build(R"(<Image name="floor" at="fill" color="#0000FF">
             <Image name="disc" at="bottom-left" size="400" radius="200"><SpriteMask showGraphic="false"/>
               <Image name="paint" at="fill" color="#FF0000"/>
             </Image>
             <CanvasGroup name="faded" at="top-right" size="200" alpha="0.2"><Image sprite="sliced"/></CanvasGroup>
             <Image name="later" at="top-left" size="200"/>
           </Image>)");
  const engine::Picture picture = Screen::Capture();
  EXPECT_EQ(picture.at(100, 860), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(picture.at(10, 950), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(picture.at(490, 50), (Pixel{51, 51, 255, 255}));

  // A picture of its own makes a texture between frames; everything must still be drawn through its texture.
  get<Image>("later")->SetSprite(
      std::make_shared<engine::Sprite>("halves", engine::PixelSize(300), engine::Insets{}, [] {
        engine::Picture halves(engine::PixelSize(300));
        for (int y = 0; y < 300; ++y) std::fill_n(&halves.at(150, y), 150, Pixel{0, 255, 0, 255});
        return halves;
      }));
  const engine::Picture later = Screen::Capture();
  EXPECT_EQ(later.at(10, 950), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(later.at(25, 50), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(later.at(75, 50), (Pixel{0, 255, 0, 255}));

  const std::string png = picture.EncodePng();
  EXPECT_EQ(engine::Picture::Decode(png)->pixels(), picture.pixels());
  EXPECT_EQ(engine::Picture::Decode(picture.EncodeJpeg())->size(), picture.size());
  EXPECT_FALSE(engine::Picture::Decode(png.substr(0, png.size() / 2)));
}

TEST_F(ToolkitTest, AnOpaqueBoxOverTheWholeFrameIsTheGroundOfWhatLiesAbove) {
  Build(R"(<Image name="under" at="fill" color="#FF0000">
             <Image name="floor" at="fill" color="#0000FF"><Image name="spot" size="100" color="#00FF00"/></Image>
           </Image>)");
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "translucent");
    get<Image>("floor")->SetColor({0, 0, 1, opaque ? 1 : 0.5f});
    const engine::DrawList& list = Screen::BuildDrawList();
    // The topmost of them that hides all is the ground, and beneath it nothing is drawn.
    EXPECT_EQ(list.ground, (opaque ? Pixel{0, 0, 255, 255} : Pixel{255, 0, 0, 255}));
    // The spot's two triangles, and the floor's where it is not the ground.
    EXPECT_EQ(list.indices.size(), opaque ? 6 : 12);
    const engine::Picture picture = Screen::Capture();
    EXPECT_EQ(picture.at(270, 480), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(picture.at(10, 10), opaque ? (Pixel{0, 0, 255, 255}) : (Pixel{127, 0, 128, 255}));
  }
}

TEST_F(ToolkitTest, APictureThatComesBetweenFramesLeavesTheOthersDrawnThroughTheirTextures) {
  // Transparent on the left, and of one colour on the right.
  const auto halves = [](const char* name, Pixel right) {
    return std::make_shared<engine::Sprite>(name, engine::PixelSize(300), engine::Insets{}, [right] {
      engine::Picture halves(engine::PixelSize(300));
      for (int y = 0; y < 300; ++y) std::fill_n(&halves.at(150, y), 150, right);
      return halves;
    });
  };
  Build(R"(<Image name="floor" at="fill" color="#0000FF">
             <Image name="first" at="top-left" size="200"/><Image name="later" at="top-right" size="200"/>
           </Image>)");
  get<Image>("first")->SetSprite(halves("green", {0, 255, 0, 255}));
  Screen::Capture();
  get<Image>("later")->SetSprite(halves("red", {255, 0, 0, 255}));
  const engine::Picture picture = Screen::Capture();
  EXPECT_EQ(picture.at(25, 50), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(picture.at(75, 50), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(picture.at(465, 50), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(picture.at(515, 50), (Pixel{255, 0, 0, 255}));
}

TEST_F(ToolkitTest, AFrameDrawnOnlyWhereItChangedIsTheWholeFrame) {
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="disc" at="bottom-left" size="400" radius="200"><SpriteMask showGraphic="false"/>
               <Image name="paint" at="fill" color="#FF0000"/><Image name="spot" size="90" color="#00FF00"/>
             </Image>
             <CanvasGroup name="faded" at="top-right" size="200" alpha="0.5"><Image sprite="sliced"/></CanvasGroup>
             <Image name="a" size="150" radius="20" color="#FFFF00"/>
             <Image name="b" size="150" color="#00FFFF"/>
             <Text name="words" font="NumFont" fontSize="40" text="12:34"/>
           </Image>)");
  Screen::PresentAndRead();
  const Ref<SceneObject> faded = find("faded");
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a moves", [&] { find("a")->rect().SetLocalPosition({120, 60, 0}); }},
      {"b goes behind a", [&] { find("b")->SetAsFirstSibling(); }},
      {"b comes in front again", [&] { find("b")->SetAsLastSibling(); }},
      {"a fades", [&] { get<Image>("a")->SetAlpha(0.4f); }},
      {"the text changes", [&] { get<Text>("words")->SetText("12:35"); }},
      {"what the mask holds moves", [&] { find("spot")->rect().SetLocalPosition({-150, 100, 0}); }},
      {"the faded group goes", [&] { faded->SetActive(false); }},
      {"it comes back", [&] { faded->SetActive(true); }},
      {"nothing", [] {}},
      {"the floor changes", [&] { get<Image>("floor")->SetColor({0.5f, 0.5f, 0.5f, 1}); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    step();
    const engine::Picture kept = Screen::PresentAndRead();
    EXPECT_EQ(kept.pixels(), Screen::Capture().pixels()) << what;
  }
}

TEST_F(ToolkitTest, WhatMovesUnseenOrUncaughtAsksForNoFrameOrHitTestAndTheSceneStillLooksAndIsHitAsItIs) {
  // Marks that no pointer catches, holders that draw nothing themselves, and hidden parts deep inside them.
  const Ref<SceneObject> floor = Build(R"(<Image name="floor" at="fill" color="#203040">
             <Object name="holder" size="300">
               <Object name="inner" size="200">
                 <Image name="mark" size="100" color="#FF0000" raycastTarget="false" active="false"/>
               </Object>
               <Image name="button" size="60" color="#00FF00" active="false"/>
             </Object>
             <Object name="cell" size="300">
               <Image name="pressed" size="120" radius="20" color="#FFFF00" raycastTarget="false"/>
               <Object name="empty"><Object name="deeper"><Image name="deep" size="50" color="#00FFFF"/></Object></Object>
             </Object>
             <Object name="bare" size="200"><Object name="hollow"/>
               <Image name="cross" size="80" color="#FF00FF" raycastTarget="false" active="false"/>
             </Object>
           </Image>)");
  // Hidden ones too.
  std::vector<Ref<SceneObject>> objects = floor->children();
  for (size_t i = 0; i < objects.size(); ++i)
    std::ranges::copy(objects[i]->children(), std::back_inserter(objects));
  std::mt19937 random(29);
  const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const auto some = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  const auto name = [](const Ref<SceneObject>& hit) { return hit ? hit->name() : "nothing"; };
  engine::Picture shown = Screen::PresentAndRead();
  int drawn = 0, tested = 0;
  std::string done;
  for (int change = 0; change < 400; ++change) {
    // Kept, unless the change may move what is hit.
    engine::HitTester::OfTheScene();
    const uint64_t hitChanges = engine::Scene::Current().hitChanges();
    const Ref<SceneObject> object = objects[pick(std::ssize(objects))];
    switch (pick(4)) {
      case 0:
        object->rect().SetLocalPosition({some(-300, 300), some(-500, 500), 0});
        break;
      case 1:
        object->rect().SetLocalScale(Vec3(some(0.5f, 1.5f)));
        break;
      case 2:
        object->SetActive(!object->activeSelf());
        break;
      default:
        if (const Ref<Image> image = object->Get<Image>()) image->SetRaycastTarget(!image->raycastTarget());
    }
    done += " " + object->name();
    step();
    if (engine::Scene::Current().TakeRedraw()) {
      shown = Screen::PresentAndRead();
      ++drawn;
    }
    ASSERT_TRUE(shown.pixels() == Screen::Capture().pixels()) << "wrong pixels after" << done;
    const engine::HitTester& kept = engine::HitTester::OfTheScene();
    tested += engine::Scene::Current().hitChanges() != hitChanges;
    const engine::HitTester fresh;
    for (float x = 0; x < Screen::Width(); x += 45) {
      for (float y = 0; y < Screen::Height(); y += 45)
        ASSERT_EQ(name(kept.At({x, y})), name(fresh.At({x, y})))
            << "at " << x << ", " << y << " after" << done;
    }
  }
  // Both ways come up often: asking for both at every change would draw 166 frames and make 165 hit tests.
  EXPECT_THAT(drawn, testing::AllOf(testing::Gt(40), testing::Lt(120)));
  EXPECT_THAT(tested, testing::AllOf(testing::Gt(25), testing::Lt(80)));
}

TEST_F(ToolkitTest, WhatAGraphicThatCatchesNoPointerShowsLeavesTheHitTestAsItWas) {
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="button" size="200" color="#00FF00"/>
             <Image name="mark" size="300" color="#FF0000" raycastTarget="false"/>
             <Text name="label" size="400 80" text="one"/>
           </Image>)");
  const auto image = [&](const char* name) { return find(name)->Get<Image>(); };
  const struct {
    const char* what;
    std::function<void()> change;
    bool hits;
  } changes[] = {
      {"a mark's colour", [&] { image("mark")->SetColor(Color::Rgb(0x0000FF)); }, false},
      {"a label's text", [&] { find("label")->Get<engine::Text>()->SetText("two"); }, false},
      {"a button's colour", [&] { image("button")->SetColor(Color::Rgb(0xFFFF00)); }, true},
      {"a button that stops catching", [&] { image("button")->SetRaycastTarget(false); }, true},
      {"a mark that begins to", [&] { image("mark")->SetRaycastTarget(true); }, true},
  };
  const auto name = [](const Ref<SceneObject>& hit) { return hit ? hit->name() : "nothing"; };
  for (const auto& [what, change, hits] : changes) {
    engine::HitTester::OfTheScene();
    const uint64_t before = engine::Scene::Current().hitChanges();
    change();
    step();
    EXPECT_EQ(engine::Scene::Current().hitChanges() != before, hits) << what;
    const engine::HitTester& kept = engine::HitTester::OfTheScene();
    const engine::HitTester fresh;
    for (float x = 0; x < Screen::Width(); x += 45) {
      for (float y = 0; y < Screen::Height(); y += 45)
        ASSERT_EQ(name(kept.At({x, y})), name(fresh.At({x, y})))
            << "at " << x << ", " << y << " after " << what;
    }
  }
}

TEST_F(ToolkitTest, DrawingGoesOverTheDamageOnlyAndAWholeFrameGetsItsGroundFromTheClear) {
  Build(
      R"(<Image name="floor" at="fill" color="#203040"><Image name="a" size="150" color="#FFFF00"/></Image>)");
  const auto frame = [] {
    const engine::Picture shown = Screen::PresentAndRead();
    return std::pair(Screen::Drawn(), double(shown.width()) * shown.height());
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the first frame", [] {}},
      {"a moves", [&] { find("a")->rect().SetLocalPosition({120, 60, 0}); }},
      {"the floor changes", [&] { get<Image>("floor")->SetColor({0.5f, 0.5f, 0.5f, 1}); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    step();
    const auto [drawn, pixels] = frame();
    EXPECT_GT(drawn.triangles, 0) << what;
    if (what == changes[1].first) {
      // The box's old and new places, on the ground that it leaves.
      EXPECT_GT(drawn.ground, 0) << what;
      EXPECT_LT(drawn.total(), pixels / 4) << what;
    } else {
      EXPECT_EQ(drawn.ground, 0) << what << ": a clear lays it down, and not a pass over every pixel";
      EXPECT_LT(drawn.total(), pixels / 4) << what;
    }
  }
}

TEST_F(ToolkitTest, ChangesFarApartAreDrawnEachByItselfAndTheDriverGetsOnlyTheTrianglesNearThem) {
  // A board's cells, one texture and one draw call, and a bar far above them; as a cell takes its pressed
  // pose while the bar takes a step.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="bar" at="top" pos="0 -40" size="600 40" radius="20" color="#FFC000"/>
             <GridLayout name="board" at="bottom" pos="0 100" size="1000 1000" cellSize="60 60" spacing="6"
                         columns="15"/>
           </Image>)");
  for (int i = 0; i < 225; ++i)
    assets.Build(R"(<Image name="cell" color="#F0F0F0"/>)")->SetParent(find("board"));
  step();
  Screen::PresentAndRead();
  const Ref<SceneObject> cell = find("board")->child(112);
  cell->rect().SetLocalScale(Vec3(0.8f));
  get<Image>("bar")->SetColor({1, 0.5f, 0, 1});
  step();
  const engine::Picture shown = Screen::PresentAndRead();
  const engine::DrawnPixels drawn = Screen::Drawn();
  EXPECT_EQ(shown.pixels(), Screen::Capture().pixels());
  // Drawn as one rectangle around both, the frame would go over most of the board and be drawn whole.
  const double bar = 300 * 20, around = 2 * 30 * 30;
  EXPECT_GT(drawn.ground, 0);
  EXPECT_LT(drawn.total(), 3 * (bar + around));
  // The cell, its neighbours that its rectangle touches, and the bar.
  EXPECT_LE(drawn.handed, 2 * 9 + 18);
}

TEST_F(ToolkitTest, WhatAnOpaqueBoxHidesIsNotDrawnAndWhatItLeavesLooksTheSame) {
  // A drawer over three quarters of a dimmed screen, as a menu opens, with a header across its top.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="picture" at="fill" radius="40" color="#FF8000"/>
             <CanvasGroup name="veil" at="fill" alpha="0.5"><Image color="#000000"/></CanvasGroup>
             <Image name="drawer" at="fill-left" width="810" color="#F0E0C0">
               <Image name="header" at="fill-top" height="480" color="#2060A0"/>
             </Image>
           </Image>)");
  const engine::Picture covered = Screen::PresentAndRead();
  const engine::DrawnPixels drawn = Screen::Drawn();
  find("drawer")->SetActive(false);
  step();
  const engine::Picture open = Screen::Capture();
  const int edge = covered.width() * 3 / 4;
  constexpr Pixel kDrawer{0xF0, 0xE0, 0xC0, 0xFF}, kHeader{0x20, 0x60, 0xA0, 0xFF};
  for (int y = 0; y < covered.height(); y += 7) {
    for (int x = 0; x < covered.width(); x += 5) {
      const Pixel drawer = y < covered.height() / 4 ? kHeader : kDrawer;
      ASSERT_EQ(covered.at(x, y), x < edge ? drawer : open.at(x, y)) << x << ", " << y;
    }
  }
  // The picture and the veil beneath the drawer are not drawn, but for their last quarter, nor the drawer
  // beneath the header: a quarter of each, a quarter of the frame under the header, and the rest of the
  // drawer.
  EXPECT_LT(drawn.triangles, 1.3 * covered.width() * covered.height());
}

TEST_F(ToolkitTest, WhatLiesBeneathAFadingVeilIsDrawnOnceAndLaidDownAsTheVeilLetsItThrough) {
  // A menu as it opens and closes: a veil fades in over a still screen, a mask and a text among it, while a
  // drawer slides in over three quarters of the frame.
  Build(fmt::format(R"(<Image name="floor" at="fill" color="#203040">{}
             <CanvasGroup name="veil" at="fill" alpha="0.1"><Image color="#1E2235"/></CanvasGroup>
             <Image name="drawer" at="fill-left" width="0" color="#F0E0C0">
               <Image name="row" at="top" size="600 100" radius="20" color="#2060A0"/>
             </Image>
           </Image>)",
                    kBeneathAMenu));
  const Ref<CanvasGroup> veil = get<CanvasGroup>("veil");
  const Ref<SceneObject> drawer = find("drawer");
  const auto nearly = &ExpectAsThroughTheVeil;
  const auto slide = [&](float alpha, float width) {
    veil->SetAlpha(alpha);
    drawer->rect().SetSize({width, 1920});
    step();
  };
  const double frame = 540.0 * 960;
  Screen::PresentAndRead();
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    slide(0.1f + 0.1f * float(i), 135.0f * float(i));
    const engine::Picture shown = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    nearly(shown, Screen::Capture(), "sliding in");
    // Once it looked the same in two frames, what lies beneath is laid down in one pass where the drawer
    // leaves it, on the veil's colour laid down by the clear: the picture and the veil over it would take
    // two.
    if (i > 1) EXPECT_LT(drawn.triangles, 1.1 * frame);
  }
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a row over the veil changes", [&] { get<Image>("row")->SetColor({1, 0, 0, 1}); }},
      {"what lies beneath changes", [&] { get<Text>("words")->SetText("12:35"); }},
      {"the veil fades out", [&] { slide(0.3f, 400); }},
      {"it is kept again", [&] { slide(0.2f, 200); }},
      {"the veil goes", [&] { slide(0, 0); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    step();
    const engine::Picture shown = Screen::PresentAndRead();
    nearly(shown, Screen::Capture(), what);
  }
  // Without the veil, nothing is tinted: every pixel as drawn whole.
  EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
}

TEST_F(ToolkitTest, AVeilThatComesOverTheFrameShownKeepsWhatTheWindowHoldsInPlaceOfDrawingIt) {
  // A menu that opens over a still screen, and over one that changes as it opens.
  const Ref<SceneObject> menu = BuildMenuOverAStillScreen();
  const double frame = 540.0 * 960;
  const VeilCase openings[] = {
      {"over the frame shown", [] {}, true},
      {"as what lies beneath changes", [&] { get<Text>("words")->SetText("12:35"); }, false},
  };
  for (const auto& [what, change, still] : openings) {
    SCOPED_TRACE(what);
    menu->SetActive(false);
    step();
    EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
    change();
    menu->SetActive(true);
    step();
    const engine::Picture opened = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    ExpectAsThroughTheVeil(opened, Screen::Capture(), "opened");
    // The copy of what the window held where the drawer leaves it, and the drawer; or else all that lies
    // beneath, the veil over it and the drawer.
    if (still) EXPECT_LT(drawn.total(), 1.1 * frame);
    if (!still) EXPECT_GT(drawn.total(), 1.9 * frame);
    get<CanvasGroup>("veil")->SetAlpha(0.4f);
    step();
    const engine::Picture darker = Screen::PresentAndRead();
    ExpectAsThroughTheVeil(darker, Screen::Capture(), "darker");
    // Else it is kept as the second frame draws it whole.
    if (still) EXPECT_LT(Screen::Drawn().total(), 1.1 * frame);
  }
}

TEST_F(ToolkitTest, TheScreenThatAVeilGoesFromIsLaidDownAsItWasKeptUnlessItChangedAsTheVeilWent) {
  // A menu that closes over a still screen, and over one that changes as it closes.
  const Ref<SceneObject> menu = BuildMenuOverAStillScreen();
  const double frame = 540.0 * 960;
  const VeilCase closings[] = {
      {"over a still screen", [] {}, true},
      {"as what lies beneath changes", [&] { get<Text>("words")->SetText("12:36"); }, false},
  };
  for (const auto& [what, change, still] : closings) {
    SCOPED_TRACE(what);
    menu->SetActive(false);
    step();
    Screen::PresentAndRead();
    // Opened over the frame shown, which it keeps, and laid down darker over it.
    menu->SetActive(true);
    step();
    Screen::PresentAndRead();
    get<CanvasGroup>("veil")->SetAlpha(0.4f);
    step();
    Screen::PresentAndRead();
    ASSERT_LT(Screen::Drawn().total(), 1.1 * frame);
    change();
    menu->SetActive(false);
    step();
    const engine::Picture closed = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    // Every pixel as drawn whole: the copy of the screen is laid down untinted, in one pass.
    EXPECT_EQ(closed.pixels(), Screen::Capture().pixels());
    if (still) {
      EXPECT_EQ(drawn.draws, 1);
      EXPECT_LE(drawn.total(), frame);
    } else {
      EXPECT_GT(drawn.draws, 1);
    }
    // A frame drawn in part after it draws over what the window holds, which is the screen as drawn whole.
    get<Text>("words")->SetText(still ? "12:37" : "12:34");
    step();
    EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
  }
}

TEST_F(ToolkitTest, ADrawerOverMostOfAKeptVeilIsLaidDownByTheClearAndTheVeilsColourBeneathTheRest) {
  // A menu's drawer over three quarters of the frame, over a still screen beneath a fading veil; a badge over
  // the drawer's edge, and a masked knob beneath the drawer that reaches out of it, which no cover narrows.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="picture" at="fill" radius="40" color="#FF8000"/>
             <Text name="words" at="bottom-right" font="NumFont" fontSize="60" text="12:34"/>
             <CanvasGroup name="veil" at="fill" alpha="0.1"><Image color="#1E2235"/></CanvasGroup>
             <Image name="knob" at="top-left" pos="790 -700" size="60" radius="30"><SpriteMask showGraphic="false"/>
               <Image name="inside" at="fill" color="#40C0FF"/>
             </Image>
             <Image name="drawer" at="fill-left" width="810" color="#F0E0C0">
               <Image name="row" at="top" size="600 100" radius="20" color="#2060A0"/>
             </Image>
             <Image name="badge" at="top-left" pos="770 -300" size="80" radius="40" color="#C04080"/>
           </Image>)");
  const Ref<CanvasGroup> veil = get<CanvasGroup>("veil");
  const Ref<SceneObject> drawer = find("drawer"), knob = find("knob");
  knob->SetActive(false);
  step();
  const double frame = 540.0 * 960;
  Screen::PresentAndRead();
  // The first frame with the veil shows it, the second keeps what lies beneath, and the rest lay that down.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    veil->SetAlpha(0.1f + 0.1f * float(i));
    step();
    const engine::Picture shown = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    ExpectAsThroughTheVeil(shown, Screen::Capture(), "fading in");
    // The kept copy and the veil's colour beneath it where the drawer leaves them, a quarter each, and the
    // row and the badge: the drawer would take three quarters more.
    if (i > 2) EXPECT_LT(drawn.total(), 0.6 * frame);
  }
  const std::pair<const char*, std::function<void()>> changes[] = {
      // In part: the damage lies over the drawer and beside it.
      {"the badge over the drawer's edge changes", [&] { get<Image>("badge")->SetColor({0, 1, 0, 1}); }},
      {"the veil fades on", [&] { veil->SetAlpha(0.6f); }},
      // What lies beneath the drawer would show on the drawer's colour where the drawer is not drawn.
      {"a knob beneath the drawer reaches out of it", [&] { knob->SetActive(true); }},
      {"the drawer covers less than half",
       [&] {
         knob->SetActive(false);
         drawer->rect().SetSize({400, 1920});
       }},
      {"the veil goes", [&] { veil->SetAlpha(0); }},
  };
  ExpectEachAsThroughTheVeil(changes);
}

TEST_F(ToolkitTest, ASheetThatMovesAsOneIsLaidDownWhereItMovedAndLooksAsItWouldDrawn) {
  // A drawer that slides in over a still screen: its shadow beyond its edge, rows, a text and a masked knob
  // on it; a badge painted over its edge, and rows that pass beyond the frame's edge.
  Build(fmt::format(R"(<Image name="floor" at="fill" color="#203040">{}
             <Image name="drawer" at="fill-left" width="820" color="#F0E0C0" shadow="40" shadowColor="#00000060">
               <Slides/>
               <Image name="row" at="top" pos="0 -300" size="740 260" radius="30" color="#2060A0" rim="3"
                      rimColor="#FFFFFF"/>
               <Image name="row2" at="top" pos="0 -600" size="740 260" radius="30" color="#A06020"/>
               <Image name="row3" at="top" pos="0 -900" size="740 260" radius="30" color="#20A060"/>
               <Image name="row4" at="top" pos="0 -1200" size="740 260" radius="30" color="#6020A0"/>
               <Image name="row5" at="top" pos="0 -1500" size="740 260" radius="30" color="#A02060"/>
               <Text name="label" at="top" pos="0 -100" font="NumFont" fontSize="60" text="12:34"/>
               <Image name="knob" at="top-left" pos="60 -60" size="90" radius="45"><SpriteMask showGraphic="false"/>
                 <Image name="knobInside" at="fill" color="#40C0FF"/>
               </Image>
             </Image>
             <Image name="badge" at="top-left" pos="770 -300" size="80" radius="40" color="#C04080"/>
           </Image>)",
                    kBeneathAMenu));
  const Ref<SceneObject> drawer = find("drawer");
  const double frame = 540.0 * 960;
  const auto slideTo = [&](float x) {
    drawer->rect().SetAnchoredPosition({x, 0});
    step();
    return Screen::PresentAndRead();
  };
  // Drawn whole at first, then laid down from what it drew, with what comes into the frame drawn beside.
  // Between whole pixels, it is placed on them, and what it holds lies where the sheet now lies.
  const auto x = [](int i) { return -700.0f + 57.3f * float(i); };
  constexpr int kFrames = 12;
  std::vector<int64_t> painted;
  get<Slides>("drawer")->moving = false;
  for (int i = 0; i <= kFrames; ++i) {
    slideTo(x(i));
    painted.push_back(Screen::Drawn().total());
  }
  get<Slides>("drawer")->moving = true;
  for (int i = 0; i <= kFrames; ++i) {
    SCOPED_TRACE(i);
    const engine::Picture shown = slideTo(x(i));
    const engine::DrawnPixels drawn = Screen::Drawn();
    ExpectAsThroughTheVeil(shown, Screen::Capture(), "sliding in");
    // Over the rows and the text on the drawer, where they show over more than a fifth of the frame.
    if (i >= 6) EXPECT_LT(drawn.total(), painted[i] - 0.2 * frame) << painted[i] << " drawn as painted";
  }
  const std::pair<const char*, std::function<void()>> changes[] = {
      // What it holds is no longer what it paints.
      {"a row changes as it moves",
       [&] {
         get<Image>("row")->SetColor({1, 0, 0, 1});
         drawer->rect().SetAnchoredPosition({-10.4f, 0});
       }},
      {"it moves back", [&] { drawer->rect().SetAnchoredPosition({-300.7f, 0}); }},
      // In part: the damage lies over the drawer and beside it, and the sheet stays.
      {"the badge over its edge changes", [&] { get<Image>("badge")->SetColor({0, 1, 0, 1}); }},
      {"its text changes where it stays", [&] { get<Text>("label")->SetText("56:78"); }},
      {"it moves again", [&] { drawer->rect().SetAnchoredPosition({-120.2f, 0}); }},
      {"it comes to rest between pixels",
       [&] {
         get<Slides>("drawer")->moving = false;
         drawer->rect().SetAnchoredPosition({-0.3f, 0});
       }},
  };
  ExpectEachAsThroughTheVeil(changes);
}

TEST_F(ToolkitTest, AScrollsRowsAreLaidDownWhereTheyMovedAndLookAsTheyWouldDrawn) {
  // Rows with a rim, a text and, on one, a masked knob, on the screen's ground in a view beneath a header,
  // and a still row with a shadow, a rim and a text over the foot of the view, as the player's own row.
  std::string rows;
  for (int i = 0; i < 40; ++i) {
    rows +=
        fmt::format(R"(<Image name="row{0}" at="top" pos="0 -{1}" size="960 170" radius="40" color="#FFFFFF"
                                 rim="3" rimColor="#A0A0A0">
                            <Text name="text{0}" font="NumFont" fontSize="60" text="{0}" color="#204060"/>
                          </Image>)",
                    i, 20 + 190 * i);
  }
  Build(fmt::format(R"(<Image name="floor" at="fill" color="#F0E8D8">
             <Image name="header" at="fill-top" height="300" color="#2060A0"/>
             <ScrollView name="list" at="fill" inset="0 300 0 300"><RectMask/>
               <Object name="content" at="fill-top" height="8000">{}
                 <Image name="knob" at="top-left" pos="90 -400" size="120" radius="60"><SpriteMask showGraphic="false"/>
                   <Image name="knobInside" at="fill" color="#40C0FF"/>
                 </Image>
               </Object>
             </ScrollView>
             <Image name="foot" at="bottom" pos="0 240" size="960 170" radius="40" color="#FFF0D0" shadow="24"
                    rim="3" rimColor="#A0A0A0">
               <Text name="own" font="NumFont" fontSize="60" text="57" color="#204060"/>
             </Image>
           </Image>)",
                    rows));
  const Ref<ScrollView> list = get<ScrollView>("list");
  Screen::PresentAndRead();
  // A fling: its first two frames are drawn as painted, and the second is kept; the rest lay down what the
  // frames before drew.
  list->velocity = {0, 3000};
  int64_t painted = 0;
  // Of the view, what the rows reach, 480 pixels wide with their rims; of that, the middle of the still row,
  // some 440 by 54 pixels.
  const int64_t frame = 540 * 960, view = 540 * (960 - 2 * 150), reached = 484 * (960 - 2 * 150),
                hidden = 20000;
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    // What the rows hold changes, and then the ground beneath them.
    if (i == 12) get<Image>("row3")->SetColor({1, 0.8f, 0.8f, 1});
    if (i == 18) get<Image>("floor")->SetColor({0.9f, 0.9f, 1, 1});
    step();
    const engine::Picture shown = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    ExpectAsThroughTheVeil(shown, Screen::Capture(), "scrolling");
    if (i == 0) painted = drawn.handed;
    // Of the rows, only those that come into the view are handed to the driver, but as the ground changes
    // and in the frame after. Those frames are drawn whole, on the clear; the rest draw the view alone but
    // for what the still row hides, and lay down the ground beneath the rows that come in alone, with the
    // header left as it was shown.
    if (i > 1 && i != 18 && i != 19) {
      EXPECT_LT(drawn.handed, painted / 2);
      EXPECT_LE(drawn.redrawn, reached - hidden);
      EXPECT_LT(drawn.ground, view / 4);
    } else {
      EXPECT_EQ(drawn.redrawn, frame);
    }
  }
  // At rest, between pixels, as painted.
  list->StopMovement();
  list->content->rect().SetAnchoredPosition(list->content->rect().anchoredPosition() + Vec2(0, 0.3f));
  step(2);
  EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
}

TEST_F(ToolkitTest, OfTwoBoxesThatHideTheFrameBetweenThemTheLargerIsTheGround) {
  constexpr Pixel kHere{0xE0, 0xA0, 0x40, 0xFF}, kNext{0x40, 0xA0, 0xE0, 0xFF},
      kFloor{0x20, 0x30, 0x40, 0xFF};
  // Two countries' grounds as the carousel turns, meeting between the middles of two pixels, with a card
  // over both: early in the turn, and late.
  for (const float here : {810.6f, 270.6f}) {
    SCOPED_TRACE(here);
    const Ref<SceneObject> root = Build(fmt::format(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="here" at="fill-left" width="{}" color="#E0A040"/>
             <Image name="next" at="fill-right" width="{}" color="#40A0E0"/>
             <Image name="card" size="300" radius="40" color="#FFFFFF"/>
           </Image>)",
                                                    here, 1080 - here));
    const engine::Picture turning = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    EXPECT_EQ(Screen::BuildDrawList().ground, here > 540 ? kHere : kNext);
    const double frame = double(turning.width()) * turning.height();
    EXPECT_EQ(drawn.ground, 0);
    // The smaller box and the card.
    EXPECT_LT(drawn.triangles, 0.5 * frame);

    // Once the second leaves a strip of the floor between them, both are drawn over it again: the same
    // pixels but there.
    const Ref<SceneObject> next = find("next");
    next->rect().SetSize({1060 - here, 1920});
    step();
    const engine::Picture opening = Screen::PresentAndRead();
    EXPECT_EQ(opening.pixels(), Screen::Capture().pixels());
    const int edge = int(here / 2);
    EXPECT_EQ(opening.at(edge + 5, 100), kFloor);
    for (int y = 0; y < turning.height(); ++y) {
      for (int x = 0; x < turning.width(); x += x == edge - 2 ? 14 : 1)
        ASSERT_EQ(turning.at(x, y), opening.at(x, y)) << x << ", " << y;
    }
    // Drawn again where it changed, on the larger box's colour.
    next->rect().SetSize({1080 - here, 1920});
    step();
    EXPECT_EQ(Screen::PresentAndRead().pixels(), turning.pixels());
    root->DestroyNow();
  }
}

TEST_F(ToolkitTest, ABoxOfTheGroundsColourThatLiesOnTheGroundIsLeftOutAsTheGroundIs) {
  // Two countries' grounds as the carousel turns, which take one colour between them, with a card over both:
  // the clear lays down the larger, and the smaller too where nothing of another colour lies beneath it.
  constexpr Pixel kGround{0xE0, 0xA0, 0x40, 0xFF};
  struct Case {
    const char* what;
    const char* next;
    const char* beneath;
    bool leftOut;
  };
  const std::array cases{
      Case{"of the ground's colour", "#E0A040", "", true},
      Case{"of another colour", "#E0A041", "", false},
      Case{"over a masked disc", "#E0A040",
           R"(<Image name="disc" at="right" pos="-100 0" size="200" radius="100" color="#FF0000">
                <SpriteMask showGraphic="false"/><Image name="inside" at="fill" color="#00FF00"/>
              </Image>)",
           false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ref<SceneObject> root = Build(fmt::format(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="here" at="fill-left" width="810.6" color="#E0A040"/>
             {}
             <Image name="next" at="fill-right" width="269.4" color="{}"/>
             <Image name="card" size="300" radius="40" color="#FFFFFF"/>
           </Image>)",
                                                    c.beneath, c.next));
    const engine::Picture shown = Screen::PresentAndRead();
    EXPECT_EQ(Screen::BuildDrawList().ground, kGround);
    EXPECT_EQ(shown.pixels(), Screen::Capture().pixels());
    // The smaller box is some 135 × 960 pixels, the card 150 × 150.
    const double smaller = 135.0 * 960;
    if (c.leftOut) {
      EXPECT_LT(Screen::Drawn().triangles, smaller / 2);
    } else {
      EXPECT_GT(Screen::Drawn().triangles, smaller);
    }
    // All of the smaller box shows, and nothing of the disc beneath it.
    const Pixel own = std::string_view(c.next) == "#E0A040" ? kGround : Pixel{0xE0, 0xA0, 0x41, 0xFF};
    int otherwise = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 410; x < shown.width(); ++x) otherwise += shown.at(x, y) != own;
    }
    EXPECT_EQ(otherwise, 0);
    // Moved, the card is drawn again within its damage, on the ground that the clear lays there.
    find("card")->rect().SetAnchoredPosition({-40.5f, 0});
    step();
    EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
    root->DestroyNow();
  }
}

TEST_F(ToolkitTest, ARingIsDrawnAlongItsEdgesAloneAndLooksAsItWouldWhole) {
  // A white ring on black, as wide as a ranking row's rim, thinner, thicker, and one too wide for its round
  // corners to leave a middle out; on whole pixels, and half a pixel off them.
  struct Case {
    float radius, rim, shift;
    bool hollow;
  };
  for (const auto& [radius, rim, shift, hollow] :
       {Case{44, 3, 0, true}, Case{44, 3, 1, true}, Case{60, 1, 1, true}, Case{30, 16, 0, true},
        Case{30, 16, 1, true}, Case{8, 24, 0, false}}) {
    SCOPED_TRACE(fmt::format("radius {}, rim {}, moved {}", radius, rim, shift));
    const Ref<SceneObject> root = Build(fmt::format(R"(<Image name="floor" at="fill" color="#000000">
             <Image name="ring" pos="{} {}" size="600 300" color="#FFFFFF00" radius="{}" rim="{}"
                    rimColor="#FFFFFF"/>
           </Image>)",
                                                    shift, shift, radius, rim));
    const engine::Picture shown = Screen::PresentAndRead();
    const engine::DrawnPixels drawn = Screen::Drawn();
    const float scale = float(shown.width()) / 1080;
    // Its edges in window pixels, which lie as far from the window's middle on either side.
    const float leftEdge = shown.width() / 2.0f + (shift - 300) * scale,
                topEdge = shown.height() / 2.0f - (shift + 150) * scale;
    const int left = int(leftEdge), top = int(topEdge);
    const int mirrorX = int(std::lround(2 * leftEdge + 600 * scale)) - 1,
              mirrorY = int(std::lround(2 * topEdge + 300 * scale)) - 1;
    const int middleX = int(leftEdge + 300 * scale), middleY = int(topEdge + 150 * scale);
    // Across each side at its middle, the ring lays its width's worth of white, and nothing further in.
    const float width = std::round(rim * scale * 4) / 4;
    const auto across = [&](int x, int y, int stepX, int stepY) {
      double white = 0;
      for (int i = -2; i < int(width) + 3; ++i) white += shown.at(x + i * stepX, y + i * stepY).r / 255.0;
      for (int i = int(width) + 3; i < 60 * scale; ++i)
        EXPECT_EQ(shown.at(x + i * stepX, y + i * stepY).r, 0) << i;
      return white;
    };
    for (const double white : {across(left, middleY, 1, 0), across(mirrorX - left, middleY, -1, 0),
                               across(middleX, top, 0, 1), across(middleX, mirrorY - top, 0, -1)})
      EXPECT_NEAR(white, width, 0.3);
    // Its corners are round alike, and where the ring leaves one for a side it is as at the side's middle.
    const float cornerReach = std::max(radius * scale, width) + 2;
    for (int y = top - 2; y < top + 60 * scale; ++y) {
      for (int x = left - 2; x < left + 60 * scale; ++x) {
        const Pixel corner = shown.at(x, y);
        ASSERT_EQ(corner, shown.at(mirrorX - x, y)) << x << ", " << y;
        ASSERT_EQ(corner, shown.at(x, mirrorY - y)) << x << ", " << y;
        if (x > leftEdge + cornerReach) ASSERT_EQ(corner, shown.at(middleX, y)) << x << ", " << y;
        if (y > topEdge + cornerReach) ASSERT_EQ(corner, shown.at(x, middleY)) << x << ", " << y;
      }
    }
    const double box = 600 * 300 * scale * scale;
    if (hollow) {
      EXPECT_LT(drawn.triangles, 0.25 * box);
    } else {
      EXPECT_GT(drawn.triangles, box);
    }

    // Moving between pixels, it draws over what it leaves as a whole frame would.
    find("ring")->rect().SetLocalPosition({7.3f, -5.6f, 0});
    step();
    EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
    root->DestroyNow();
  }
}

TEST_F(ToolkitTest, ABoxWithRoundCornersStoresOneCornerAndDrawsTheOthersAsItsMirrors) {
  // A sharp box, one over its shadow, and a ring, each at its own radius, on whole pixels and half a pixel
  // off them, at half a pixel to a unit. The shadow lies beneath the box's middle, its lip taking back what
  // would drop it.
  struct Case {
    const char* what;
    const char* image;
    std::vector<int> tiles;  ///< The side of each tile stored, in texels: the margin, the radius, a texel in.
  };
  const Case cases[] = {
      {"sharp", R"(radius="40" color="#FFFFFF")", {1 + 20 + 1}},
      {"shadowed",
       R"(radius="20" color="#FFFFFF" shadow="10" lip="-4" shadowColor="#FFFFFF")",
       {6 + 12 + 1, 1 + 10 + 1}},
      {"ring", R"(radius="60" color="#FFFFFF00" rim="6" rimColor="#FFFFFF")", {1 + 30 + 1}},
  };
  for (const auto& [what, image, tiles] : cases) {
    for (const float shift : {0.0f, 1.0f}) {
      SCOPED_TRACE(fmt::format("{}, moved {}", what, shift));
      const Ref<SceneObject> root = Build(fmt::format(R"(<Image name="floor" at="fill" color="#000000">
               <Image name="box" pos="{0} {0}" size="400 240" {1}/>
             </Image>)",
                                                      shift, image));
      engine::TextureCache textures;
      engine::DrawList list;
      engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, list);
      std::vector<int> stored;
      for (const engine::TextureChange& change : textures.TakeChanges()) {
        // Each picture on a page has its outer texels repeated all round it; the plain white one is 2 x 2.
        if (change.kind == engine::TextureChange::Kind::Write && change.pixels.width() > 4) {
          EXPECT_EQ(change.pixels.width(), change.pixels.height());
          stored.push_back(change.pixels.width() - 2);
        }
      }
      EXPECT_EQ(stored, tiles);

      // Its four corners and sides are alike, mirrored about its middle.
      const engine::Picture shown = Screen::PresentAndRead();
      ASSERT_EQ(shown.width(), 540);
      const float left = 270 + (shift - 200) / 2, top = 480 - (shift + 120) / 2;
      const int mirrorX = int(std::lround(2 * left + 200)) - 1, mirrorY = int(std::lround(2 * top + 120)) - 1;
      int lit = 0;
      for (int y = int(top) - 12; y <= mirrorY / 2 + 1; ++y) {
        for (int x = int(left) - 12; x <= mirrorX / 2 + 1; ++x) {
          const Pixel pixel = shown.at(x, y);
          lit += pixel.r > 0;
          ASSERT_EQ(pixel, shown.at(mirrorX - x, y)) << x << ", " << y;
          ASSERT_EQ(pixel, shown.at(x, mirrorY - y)) << x << ", " << y;
        }
      }
      EXPECT_GT(lit, 100);
      root->DestroyNow();
    }
  }
}

/// Gives `image` a blue picture too large to share a page, and counts how often it is decoded.
std::shared_ptr<std::atomic<int>> ShowCard(Image& image) {
  auto decodes = std::make_shared<std::atomic<int>>(0);
  image.SetSprite(
      std::make_shared<engine::Sprite>("card", engine::PixelSize(400, 300), engine::Insets{}, [decodes] {
        ++*decodes;
        return engine::Picture(engine::PixelSize(400, 300), {0, 0, 255, 255});
      }));
  return decodes;
}

}  // namespace

TEST_F(ToolkitTest, ATurnedPicturesOpaqueTexelsHideWhatLiesBeneathThemAndTheFrameLooksTheSame) {
  // A card that sways over a halo: a picture too large to share a page, clear at its edges, half clear
  // further in, and opaque within, each texel unlike its neighbours.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="halo" size="900" radius="450" color="#FFFFFF30"/>
             <Image name="card" size="1000" spriteOnly="true"/>
           </Image>)");
  const Pixel beneath = Screen::PresentAndRead().at(270, 480);
  const struct {
    const char* what;
    std::function<bool(int, int)> opaque;  ///< Of its 600 × 600 texels, within the half-clear rim.
    int64_t spared;  ///< Of the ground and the halo beneath it, in the last of two frames turned.
  } cases[] = {
      // Some 400 × 400 pixels of the 500 × 500 turned, twice.
      {"square", [](int, int) { return true; }, 2 * 300 * 300},
      // A narrow top on a wide foot, as an arch's round top: its middle, some 167 × 400 pixels, and the foot
      // beside it, some 400 × 200, twice.
      {"a narrow top", [](int x, int y) { return y >= 300 || (x >= 200 && x < 400); }, 2 * 95'000},
  };
  for (const auto& [what, opaqueAt, spared] : cases) {
    const auto draw = [&](float alpha, bool upright) {
      get<Image>("card")->SetColor({1, 1, 1, alpha});
      get<Image>("card")->SetSprite(
          std::make_shared<engine::Sprite>(what, engine::PixelSize(600), engine::Insets{}, [&] {
            engine::Picture picture(engine::PixelSize(600));
            for (int y = 0; y < 600; ++y) {
              for (int x = 0; x < 600; ++x) {
                const int in = std::min({x, y, 599 - x, 599 - y});
                const uint8_t a = in < 40 ? 0 : in < 60 || !opaqueAt(x, y) ? 128 : 255;
                const auto channel = [&](int value) { return uint8_t(value % 256 * a / 255); };
                picture.at(x, y) = {channel(x * 7), channel(y * 5), channel(x * y), a};
              }
            }
            return picture;
          }));
      // It is decoded on another thread, and paints nothing until then.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (Screen::PresentAndRead().at(270, 480) == beneath && std::chrono::steady_clock::now() < giveUp)
        step();
      std::pair<engine::Picture, engine::DrawnPixels> last;
      // Turned, then turned less, which draws the damage around both.
      for (const float degrees : {2.0f, upright ? 0.0f : 1.5f}) {
        find("card")->rect().SetEulerAngles({0, 0, degrees});
        step();
        last = {Screen::PresentAndRead(), Screen::Drawn()};
      }
      return last;
    };
    // With its colour a trifle short of opaque, the same bytes are drawn over all that lies beneath.
    const auto [through, drawnThrough] = draw(0.999f, false);
    const auto [opaque, drawnOpaque] = draw(1, false);
    ASSERT_EQ(opaque.size(), through.size()) << what;
    int64_t unlike = 0;
    for (size_t i = 0; i < opaque.pixels().size(); ++i) unlike += opaque.pixels()[i] != through.pixels()[i];
    EXPECT_EQ(unlike, 0) << what;
    EXPECT_LT(drawnOpaque.total(), drawnThrough.total() - spared) << what;
    // Upright, it hides nothing: what lies beneath decides how the driver fills its pixels.
    EXPECT_EQ(draw(1, true).second.total(), draw(0.999f, true).second.total()) << what;
  }
}

TEST_F(ToolkitTest, APartPaintedAgainAfterWhatCameOrWentBeforeItIsGroupedAsAWalkGroupsIt) {
  // An opaque box begins a command of its own. Before it, a box within a clip of its own comes and goes:
  // with it, the opaque box's command follows one of another clip, and without it, one of its own clip.
  // The part that holds the opaque box and a picture across the clipped one is painted again as it was.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="first" at="top" size="100" color="#FFFFFF80"/>
             <RectMask name="clip" size="300"><Image name="clipped" at="fill" color="#00FF0080"/></RectMask>
             <Object name="part" at="fill">
               <Image name="opaque" at="bottom" size="200" color="#FF8000"/>
               <Image name="across" size="400 100" sprite="sliced"/>
             </Object>
           </Image>)");
  engine::TextureCache textures;
  engine::FrameWalk kept;
  engine::DrawList again, afresh;
  const Ref<SceneObject> clip = find("clip");
  for (int frame = 0; frame < 6; ++frame) {
    clip->SetActive(frame % 2 == 1);
    engine::UpdateLayout();
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, again, kept);
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, afresh);
    ASSERT_EQ(DifferenceOf(again, afresh), "") << "frame " << frame;
  }
}

constexpr int kCrowd = 600;

/// A crowd of parts of two boxes each, as a screen of many objects, beside a cell.
std::string CrowdAndCell() {
  std::string crowd;
  for (int i = 0; i < kCrowd; ++i) {
    crowd += fmt::format(R"(<Object name="part{0}" at="fill"><Image name="a{0}" size="20" color="#FF000080"/>
                              <Image name="b{0}" size="10" color="#00FF{1:02X}80"/></Object>)",
                         i, i % 256);
  }
  return R"(<Image name="floor" at="fill" color="#203040"><Object name="crowd" at="fill">)" + crowd +
         R"(</Object><Image name="cell" at="bottom-left" size="60" color="#000000"/></Image>)";
}

/// How many whole pages of the room that `items` holds beyond `kept` items are in memory.
template <class T>
int ResidentBeyond(const std::vector<T>& items, size_t kept) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<uintptr_t>(items.data() + kept) + page - 1) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(items.data() + items.capacity()) & ~(page - 1);
  if (from >= end) return 0;
  std::vector<unsigned char> in((end - from) / page);
  if (mincore(reinterpret_cast<void*>(from), end - from, in.data()) != 0) return -1;
  return int(std::ranges::count_if(in, [](unsigned char each) { return (each & 1) != 0; }));
}

TEST_F(ToolkitTest, WhatAFrameKeepsForTheNextGivesBackThePagesASmallerFrameLeavesAndPaintsAsBefore) {
  Build(CrowdAndCell());
  engine::TextureCache textures;
  engine::FrameWalk kept;
  engine::DrawList again, afresh;
  const auto frame = [&] {
    engine::UpdateLayout();
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, again, kept);
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, afresh);
    return DifferenceOf(again, afresh);
  };
  // The smaller frame still draws two thirds of the crowd: what it keeps beyond that would stay written
  // by every frame of the same size after it, as a settled board's clock draws.
  std::vector<Ref<SceneObject>> last;
  for (int i = kCrowd * 2 / 3; i < kCrowd; ++i) last.push_back(find(fmt::format("crowd/part{}", i)));
  const auto showsAll = [&](bool all) {
    for (const Ref<SceneObject>& part : last) part->SetActive(all);
  };
  frame(), frame();
  showsAll(false);
  frame(), frame();
  const engine::PaintedSteps& steps = kept.last.steps;
  const auto resident = [&] {
    return std::vector{ResidentBeyond(again.vertices, again.vertices.size()),
                       ResidentBeyond(again.indices, again.indices.size()),
                       ResidentBeyond(again.pieces, again.pieces.size()),
                       ResidentBeyond(steps.vertices, steps.vertices.size()),
                       ResidentBeyond(steps.steps, steps.steps.size()),
                       // The other walk's, which the next walk fills as full.
                       ResidentBeyond(kept.next.steps.vertices, steps.vertices.size()),
                       // Of the walk that took the crowd's parts one by one, and not as a whole.
                       ResidentBeyond(kept.last.spans, kept.last.spans.size()) +
                           ResidentBeyond(kept.next.spans, kept.last.spans.size())};
  };
  ASSERT_THAT(resident(), testing::Each(testing::Gt(0))) << "the crowd's frames left nothing to give back";
  const size_t room = again.vertices.capacity(), stepsRoom = steps.vertices.capacity();
  again.ReturnRoom();
  kept.ReturnRoom();
  EXPECT_THAT(resident(), testing::Each(0));
  // The room stays, so that a larger frame moves nothing.
  EXPECT_EQ(again.vertices.capacity(), room);
  EXPECT_EQ(steps.vertices.capacity(), stepsRoom);
  // What was kept is still taken again where nothing changed, and the crowd comes back as it was.
  for (int i = 0; i < 4; ++i) {
    find("cell")->rect().SetLocalPosition({float(i * 10), 0, 0});
    if (i == 2) showsAll(true);
    ASSERT_EQ(frame(), "") << "frame " << i;
  }
}

TEST_F(ToolkitTest, APicturePaintedAgainAsItWasCountsAsDrawnAndStaysHoweverLongItStands) {
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Object name="ground" at="fill"><Image name="card" at="top" size="600 400"/></Object>
             <Image name="cell" size="60" color="#000000"/>
           </Image>)");
  const auto decodes = ShowCard(*get<Image>("card"));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Screen::PresentAndRead().at(270, 100) != Pixel{0, 0, 255, 255} &&
         std::chrono::steady_clock::now() < giveUp)
    step();
  // Only the cell moves: the card's part of the scene is painted again as it was, frame after frame.
  for (int second = 0; second < 12; ++second) {
    find("cell")->rect().SetLocalPosition({float(second * 10), 0, 0});
    runFor(1);
    Screen::PresentAndRead();
  }
  EXPECT_EQ(*decodes, 1) << "the card was let go of while it was shown";
  EXPECT_EQ(Screen::PresentAndRead().pixels(), Screen::Capture().pixels());
}

TEST_F(ToolkitTest, AScreenThatAnOpaqueScreenCoversIsNotPaintedAndComesBackAsItNowIs) {
  // The hub beneath a board whose backdrop hides the whole frame.
  Build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="hub" at="fill" color="#FF8000">
               <Image name="card" at="top" size="600 400"/>
               <Text name="words" font="NumFont" fontSize="40" text="12:34"/>
               <Image name="corner" at="bottom-left" size="200" color="#00FF00"/>
             </Image>
             <Object name="board" at="fill">
               <Image name="backdrop" at="fill" color="#F0E0C0"/>
               <Image name="cell" size="60" color="#000000"/>
             </Object>
           </Image>)");
  const auto decodes = ShowCard(*get<Image>("card"));
  const auto drawnWhole = [&](const std::string& what) {
    step();
    const engine::Picture kept = Screen::PresentAndRead();
    EXPECT_EQ(kept.pixels(), Screen::Capture().pixels()) << what;
  };
  const Ref<SceneObject> board = find("board"), hub = find("hub"), corner = find("corner");
  const Ref<Image> backdrop = get<Image>("backdrop");
  board->SetActive(false);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Screen::Capture().at(270, 100) != Pixel{0, 0, 255, 255} && std::chrono::steady_clock::now() < giveUp)
    step();
  ASSERT_EQ(*decodes, 1);
  board->SetActive(true);
  drawnWhole("the board opens");

  // Frames of the board's own: what it covers is not drawn, and its large picture goes as on any screen
  // no longer shown.
  for (int second = 0; second < 11; ++second) {
    find("cell")->rect().SetLocalPosition({float(second * 10), 0, 0});
    runFor(1);
    Screen::BuildDrawList();
  }
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the hub changes beneath", [&] { get<Text>("words")->SetText("12:35"); }},
      {"the backdrop lets the hub through", [&] { backdrop->SetAlpha(0.5f); }},
      {"it hides it again", [&] { backdrop->SetAlpha(1); }},
      {"the hub's corner changes beneath", [&] { corner->Get<Image>()->SetColor({1, 0, 1, 1}); }},
      {"the board moves aside", [&] { board->rect().SetLocalPosition({200, 0, 0}); }},
      {"it comes back", [&] { board->rect().SetLocalPosition({0, 0, 0}); }},
      {"a canvas lifts the corner above the board",
       [&] { corner->GetOrAdd<engine::Canvas>()->SetSortingOrder(1); }},
      {"the canvas goes", [&] { corner->Get<engine::Canvas>()->RemoveNow(); }},
      {"the hub comes above the board", [&] { hub->SetAsLastSibling(); }},
      {"and goes back beneath it", [&] { hub->SetAsFirstSibling(); }},
      {"the backdrop goes", [&] { backdrop->object().SetActive(false); }},
      {"it comes back", [&] { backdrop->object().SetActive(true); }},
      {"the board closes", [&] { board->DestroyNow(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    drawnWhole(what);
  }
  // Decoded again once shown again, as when it was first shown.
  while (*decodes < 2 && std::chrono::steady_clock::now() < giveUp + std::chrono::seconds(10)) {
    step();
    Screen::PresentAndRead();
  }
  EXPECT_EQ(*decodes, 2) << "the card was kept while the board covered it";
  drawnWhole("the card is back");
}
