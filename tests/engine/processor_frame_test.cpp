/*
 * Draws a short list of commands on the processor and checks that DrawOnProcessor takes a plain
 * triangle but gives a false result once layers are joined by a mask.
 */
#include "engine/render/processor_frame.h"

#include <gmock/gmock.h>

namespace {

using engine::DrawList;
using Kind = DrawList::Command::Kind;

TEST(ProcessorFrame, RefusesAFrameWithAMask) {
  DrawList list;
  list.vertices = {{{0, 0}, {255, 0, 0, 255}, {0, 0}},
                   {{8, 0}, {255, 0, 0, 255}, {0, 0}},
                   {{0, 8}, {255, 0, 0, 255}, {0, 0}}};
  list.indices = {0, 1, 2};
  const engine::Rect whole{{0, 0}, {8, 8}};
  list.commands = {{Kind::Triangles, whole, 0, 0, 3}};
  // The triangle alone must succeed first, so that the refusal below comes from the layers and not
  // from the triangle.
  ASSERT_TRUE(engine::DrawOnProcessor(list, {8, 8}, {}));
  list.commands = {{Kind::PushLayer, whole},
                   {Kind::Triangles, whole, 0, 0, 3},
                   {Kind::PushLayer, whole},
                   {Kind::Triangles, whole, 0, 0, 3},
                   {Kind::PopMasked, whole}};
  EXPECT_FALSE(engine::DrawOnProcessor(list, {8, 8}, {}));
}

}  // namespace
