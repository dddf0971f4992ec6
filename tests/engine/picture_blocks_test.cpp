// Pictures packed in blocks: their size, how near what comes back lies to what went in, and the texels that
// come back exactly.
#include "engine/assets/picture_blocks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace {

using engine::Picture;
using engine::Pixel;
using engine::PixelSize;

/// Premultiplied, as a picture goes to its texture.
Pixel Premultiplied(int r, int g, int b, int a) {
  const auto times = [a](int c) { return uint8_t((c * a + 127) / 255); };
  return {times(r), times(g), times(b), uint8_t(a)};
}

Picture Drawn(PixelSize size, const std::function<Pixel(int, int)>& texel) {
  Picture picture(size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) picture.at(x, y) = texel(x, y);
  }
  return picture;
}

/// How far each channel of what comes back lies from what went in, laid over a mid grey as the window lays
/// it: the most, and the mean.
struct Off {
  int most = 0;
  double mean = 0;
};

Off Compared(const Picture& in, const Picture& out) {
  Off off;
  for (size_t i = 0; i < in.pixels().size(); ++i) {
    const Pixel &p = in.pixels()[i], &q = out.pixels()[i];
    for (const auto channel : {&Pixel::r, &Pixel::g, &Pixel::b}) {
      const int over = std::abs((p.*channel - q.*channel) + (q.a - p.a) * 128 / 255);
      off.most = std::max(off.most, over);
      off.mean += over;
    }
  }
  off.mean /= 3.0 * double(in.pixels().size());
  return off;
}

TEST(PictureBlocks, TakeAByteATexelWhereAlphaVariesAndHalfAByteWhereTheWholePictureIsOpaque) {
  // 6 × 5 texels take 2 × 2 blocks, the last ones reaching past the picture's edges.
  const Picture opaque(PixelSize(6, 5), {10, 20, 30, 255});
  Picture translucent = opaque;
  translucent.at(5, 4).a = 254;
  const engine::PictureBlocks a = engine::Packed(opaque), b = engine::Packed(translucent);
  EXPECT_TRUE(a.opaque);
  EXPECT_EQ(a.bytes.size(), 4u * 8);
  EXPECT_FALSE(b.opaque);
  EXPECT_EQ(b.bytes.size(), 4u * 16);
  EXPECT_EQ(engine::Unpacked(a).size(), PixelSize(6, 5));
  EXPECT_EQ(engine::Unpacked(b).at(5, 4).a, 254);
}

TEST(PictureBlocks, ComeBackNearThePictureWhereItIsFlatSmoothOrSoftAtItsEdge) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> channel(0, 255);
  // Colours that 5 and 6 bits do not hold, each filling blocks of its own.
  std::vector<Pixel> flats;
  for (int i = 0; i < 64; ++i)
    flats.push_back({uint8_t(channel(random)), uint8_t(channel(random)), uint8_t(channel(random)), 255});
  const auto disc = [](int x, int y, double radius) {
    // Soft over a texel and a half, as a drawn outline's edge.
    const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) - radius;
    return int(std::lround(std::clamp(0.5 - d / 1.5, 0.0, 1.0) * 255));
  };
  const struct {
    const char* what;
    std::function<Pixel(int, int)> texel;
    int most;
    double mean;
  } cases[] = {
      {"flat colours", [&](int x, int y) { return flats[size_t(y / 8 * 8 + x / 8)]; }, 2, 0.75},
      {"two flat colours meeting on a slant",
       [](int x, int y) { return x > y / 2 + 7 ? Pixel{236, 92, 104, 255} : Pixel{255, 243, 206, 255}; }, 4,
       0.5},
      {"a sun's glow, smooth from its middle out",
       [](int x, int y) {
         const double fade = std::clamp(std::hypot(x - 20, y - 24) / 40, 0.0, 1.0);
         return Pixel{uint8_t(255 - 66 * fade), uint8_t(230 - 20 * fade), uint8_t(120 + 112 * fade), 255};
       },
       6, 1.25},
      {"a soft edge round a disc, clear around it",
       [&](int x, int y) { return Premultiplied(255, 243, 206, disc(x, y, 24)); }, 45, 1.25},
      {"a disc's soft edge over another colour",
       [&](int x, int y) {
         const int a = disc(x, y, 24);
         return Premultiplied((255 * a + 98 * (255 - a)) / 255, (243 * a + 201 * (255 - a)) / 255,
                              (206 * a + 232 * (255 - a)) / 255, 255);
       },
       28, 0.75},
  };
  for (const auto& [what, texel, most, mean] : cases) {
    const Picture picture = Drawn(PixelSize(64), texel);
    const Off off = Compared(picture, engine::Unpacked(engine::Packed(picture)));
    EXPECT_LE(off.most, most) << what;
    EXPECT_LE(off.mean, mean) << what;
  }
}

TEST(PictureBlocks, KeepClearTexelsClearAndBlackAndOpaqueOnesOpaque) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> channel(0, 255), kind(0, 3);
  // Blocks of clear texels among opaque and translucent ones of every colour, as round a picture's edge.
  const Picture picture = Drawn(PixelSize(40, 36), [&](int, int) {
    const int k = kind(random);
    return Premultiplied(channel(random), channel(random), channel(random),
                         k == 0   ? 0
                         : k == 1 ? 255
                                  : channel(random));
  });
  const Picture back = engine::Unpacked(engine::Packed(picture));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Pixel &in = picture.at(x, y), &out = back.at(x, y);
      if (in.a == 0) EXPECT_EQ(out, Pixel{}) << x << ", " << y;
      if (in.a == 255) EXPECT_EQ(out.a, 255) << x << ", " << y;
    }
  }
}

}  // namespace
