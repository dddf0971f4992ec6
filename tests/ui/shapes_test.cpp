/*
 * Builds shape widgets from lines of template and checks them at three stages: the vertex and
 * index counts of their meshes, the draw lists made from them, and the pixels and pointer hits on
 * the screen. The tests go through build(), which puts the widgets under a new root and runs two
 * steps before anything is measured. The component under test is then found again by its type, and
 * points are given relative to the middle of the screen.
 */
#include "engine/input/hit_tester.h"
#include "engine/render/frame_builder.h"
#include "engine/render/texture_cache.h"
#include "support/draw_lists.h"
#include "ui/widget_test.h"
#include "ui/widgets/isometric_gradient.h"
#include "ui/widgets/mesh_images.h"
#include "ui/widgets/shape.h"

namespace {

using Shapes = WidgetTest;

TEST_F(Shapes, MeshesHaveTheirPointsAndTriangles) {
  // A circle of 40 segments filled to 0.25 has 10 triangles fanned from one centre over 11 rim
  // points, hence 12 vertices. Asking for 2 segments gives 3 triangles, the least that encloses an
  // area.
  const struct {
    std::string component;
    size_t vertices, triangles;
  } cases[] = {
      {R"(<Shape type="Circle" segments="40" fillPercent="0.25"/>)", 12, 10},
      {R"(<Shape type="Circle" segments="2"/>)", 4, 3},
      {R"(<Shape type="RoundedRectangle" segments="30"/>)", 105, 104},
      {R"(<Shape type="Ring" fillPercent="-1"/>)", 2, 0},
      {R"(<CircleImage fillPercent="0.25"/>)", 11, 9},
      {R"(<CircleImage segements="0"/>)", 1, 0},
      {R"(<RoundRectangleImage/>)", 45, 44},
      {R"(<RoundRectangleImage fillPercent="0.5"/>)", 45, 21},
      {R"(<BrokenLineImage width="10" height="10" allPoints="0 0; 0 5; 5 8; 10 3; 10 0"/>)", 6, 4},
      {R"(<BrokenLineImage width="10" height="10" allPoints="0 0; 0 5; 10 0"/>)", 3, 0},
      {R"(<IsometricGradient colors="#FF0000; #00FF00; #0000FF"/>)", 6, 4},
  };
  for (const auto& [component, vertices, triangles] : cases) {
    build(R"(<Object name="shape" size="200 100">)" + component + "</Object>");
    // The component is looked up by type in turn, and the last branch is taken without a test, so
    // a new kind of component in the table needs a branch of its own here.
    const engine::Mesh mesh = the<MeshImage>()         ? the<MeshImage>()->BuildMesh()
                              : the<UIExtend::Shape>() ? the<UIExtend::Shape>()->BuildMesh()
                                                       : the<CustomUI::IsometricGradient>()->BuildMesh();
    EXPECT_EQ(mesh.vertices.size(), vertices) << component;
    EXPECT_EQ(mesh.indices.size(), 3 * triangles) << component;
  }
}

TEST_F(Shapes, AMeshOfMoreVerticesThanAFrameNotesIsPaintedAgainAsAWalkPaintsIt) {
  // A frame notes what it painted so that the next may take it again, each graphic's indices in 16 bits.
  build(
      R"(<Object name="part" at="fill"><Object name="disc" size="400"><CircleImage segements="70000" color="#FF8000"/></Object></Object>
           <Image name="cell" at="bottom-left" size="60" color="#000000"/>)");
  engine::TextureCache textures;
  engine::FrameWalk kept;
  engine::DrawList again, afresh;
  // The test rests on this: 16 bits reach index 65535 at most. With fewer vertices the comparison
  // below would pass without touching the case.
  ASSERT_GT(the<MeshImage>()->BuildMesh().vertices.size(), 65536u);
  for (int frame = 0; frame < 3; ++frame) {
    // Only the cell moves, so the frames differ while the disc stays as it was and could be taken
    // again from what was kept. The layout is brought up to date before both builds, so they see
    // the same scene.
    find("root/cell")->rect().SetLocalPosition({float(frame * 10), 0, 0});
    engine::UpdateLayout();
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, again, kept);
    engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, afresh);
    ASSERT_EQ(DifferenceOf(again, afresh), "") << "frame " << frame;
  }
}

TEST_F(Shapes, ThePointerHitsExactlyWhatIsDrawn) {
  // Points are offsets from the shape's centre, y upward. In the box of 400 by 200 a corner of
  // radius 80 is centred at (120, 20): (190, 90) is 99 away from it and so outside, while (190, 3)
  // lies below the corner.
  const struct {
    std::string settings;
    Vec2 inside, outside;
  } cases[] = {
      {R"(type="Circle" segments="40" fillPercent="0.25")", {40, 40}, {-40, 40}},
      {R"(type="Circle")", {-10, 60}, {90, 90}},
      {R"(type="Ring")", {-10, 75}, {5, 5}},
      {R"(type="RoundedRectangle" squared="false" roundedCornerOuterRadius="80")", {190, 3}, {190, 90}},
      {R"(type="Rectangle")", {90, 80}, {150, 0}},
  };
  // The next build() replaces root without destroying this one, so the black ground stays for all
  // the cases and red reaches 255 only where a shape is drawn.
  build(R"(<Image name="ground" at="fill" color="#000000"/>)");
  for (const auto& [settings, inside, outside] : cases) {
    const Ref<SceneObject> shape = build(R"(<Shape name="shape" size="400 200" )" + settings + "/>");
    const engine::Picture picture = Screen::Capture();
    for (const Vec2& point : {inside, outside}) {
      // Pictures count y downward and in pixels, the pointer upward and in units, hence the
      // changed sign and the scale.
      const engine::PixelSize pixel = (middle() + Vec2(point.x, -point.y)) * Screen::PixelsPerUnit();
      EXPECT_EQ(engine::HitTester().At(middle() + point) == shape, point == inside) << settings;
      EXPECT_EQ(picture.at(pixel.x, pixel.y).r == 255, point == inside) << settings;
    }
    // A shape left standing could be hit or seen at the outside point of the next case.
    root->DestroyNow();
  }
}

TEST_F(Shapes, GradientsRunFromTheTopDown) {
  build(
      R"(<Image name="tinted" anchor="0 0 0.5 1"><GradientColor colorTop="#FF0000" colorBottom="#0000FF"/></Image>
           <IsometricGradient name="bands" anchor="0.5 0 1 1" colors="#FF0000; #0000FF"/>)");
  const engine::Picture picture = Screen::Capture();
  // A quarter of the way down, the blend is three parts red to one part blue: 255 * 3/4 is about
  // 191 and 255 / 4 about 64.
  const int y = picture.height() / 4;
  for (const int x : {picture.width() / 4, picture.width() * 3 / 4}) {
    EXPECT_NEAR(picture.at(x, y).r, 191, 3);
    EXPECT_NEAR(picture.at(x, y).b, 64, 3);
  }
}

}  // namespace
