#include "engine/render/texture_cache.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <gmock/gmock.h>

namespace {

using engine::Picture;
using engine::PixelSize;
using engine::TextureCache;
using engine::TextureChange;
using engine::TextureRegion;
using Kind = TextureChange::Kind;

constexpr int kPage = 512;

TextureCache::Key Glyph(uint64_t id) { return {TextureCache::Source::Glyph, id, 0}; }

/// What the renderer would hold: the live textures, and on each page the rectangles written to it.
struct Renderer {
  std::map<int, PixelSize> textures;
  std::map<int, std::vector<engine::Rect>> written;
  int released = 0;

  void Apply(const std::vector<TextureChange>& changes) {
    for (const TextureChange& change : changes) {
      if (change.kind == Kind::Create) {
        ASSERT_TRUE(textures.emplace(change.texture, change.place).second);
      } else if (change.kind == Kind::Write) {
        ASSERT_TRUE(textures.contains(change.texture)) << "a write to texture " << change.texture;
        const engine::Rect area{engine::Vec2(change.place),
                                engine::Vec2(change.place + change.pixels.size())};
        ASSERT_LE(area.max.x, textures[change.texture].x);
        ASSERT_LE(area.max.y, textures[change.texture].y);
        written[change.texture].push_back(area);
      } else {
        ASSERT_EQ(textures.erase(change.texture), 1u);
        written.erase(change.texture);
        ++released;
      }
    }
  }
  /// A page is as wide as the widest, and as high or half as high; the tests' large pictures are narrower.
  size_t pages() const { return heights().size(); }
  std::vector<int> heights() const {
    std::vector<int> heights;
    for (const auto& [texture, size] : textures) {
      if (size.x == kPage) heights.push_back(size.y);
    }
    return heights;
  }
};

TEST(TextureCache, PacksPicturesOfMixedSizesTightlyAndWithoutOverlap) {
  std::mt19937 random(7);
  TextureCache cache;
  Renderer renderer;
  double area = 0;
  for (uint64_t id = 0; id < 600; ++id) {
    // Glyphs of many sizes, with now and then a wide label or a tall bar.
    const int side = std::uniform_int_distribution(6, 48)(random);
    const PixelSize size = id % 37 == 0   ? PixelSize(200, 20)
                           : id % 41 == 0 ? PixelSize(16, 180)
                                          : PixelSize(side, side + side / 3);
    cache.Insert(Glyph(id), Picture(size));
    area += (size.x + 2) * (size.y + 2);
  }
  renderer.Apply(cache.TakeChanges());

  for (const auto& [page, rectangles] : renderer.written) {
    for (size_t i = 0; i < rectangles.size(); ++i) {
      for (size_t j = i + 1; j < rectangles.size(); ++j) {
        ASSERT_TRUE(rectangles[i].Intersection(rectangles[j]).empty()) << "on page " << page;
      }
    }
  }
  EXPECT_LE(renderer.pages(), size_t(area / (0.8 * kPage * kPage)) + 1) << area << " texels";
}

/// Screens come and go, each drawing its own glyphs for a while; a caller now and then cannot make a
/// glyph again in the frame its page is emptied. No frame may draw from a page that is gone, and once the
/// last screen has stood still, its glyphs are all that the pages hold. A glyph that moves is still known
/// for the same pixels, so that the frame need not be drawn again where it lies; no two glyphs are.
TEST(TextureCache, MovesWhatIsDrawnOffPagesOfEarlierScreensAndThenLetsThemGo) {
  std::mt19937 random(11);
  TextureCache cache;
  Renderer renderer;
  double now = 0;
  std::set<int> drawnFrom;
  std::map<uint64_t, uint64_t> contents;
  const auto frame = [&](const std::vector<uint64_t>& glyphs) {
    cache.Trim(now);
    renderer.Apply(cache.TakeChanges());
    for (const int texture : drawnFrom) ASSERT_TRUE(renderer.textures.contains(texture));
    drawnFrom.clear();
    for (const uint64_t id : glyphs) {
      const TextureRegion* region = cache.Find(Glyph(id));
      if (!region && std::bernoulli_distribution(0.3)(random)) region = cache.FindStored(Glyph(id));
      if (!region) region = &cache.Insert(Glyph(id), Picture(PixelSize(20 + id % 30)));
      drawnFrom.insert(region->texture);
      ASSERT_EQ(contents.try_emplace(id, region->content).first->second, region->content) << "glyph " << id;
    }
    renderer.Apply(cache.TakeChanges());
    for (const int texture : drawnFrom) ASSERT_TRUE(renderer.textures.contains(texture));
    now += 1.0 / 60;
  };

  std::vector<uint64_t> screen;
  for (int shown = 0; shown < 12; ++shown) {
    screen.clear();
    for (int i = 0; i < 100; ++i) screen.push_back(shown * 1000 + i);
    for (int i = 0; i < 200; ++i) frame(screen);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(renderer.released, 0);
  EXPECT_LE(renderer.pages(), 2u);
  for (const uint64_t id : screen) ASSERT_NE(cache.FindStored(Glyph(id)), nullptr);
  EXPECT_EQ(cache.FindStored(Glyph(0)), nullptr);
  std::set<uint64_t> distinct;
  for (const auto& [id, content] : contents) distinct.insert(content);
  EXPECT_EQ(distinct.size(), contents.size());
}

/// A menu over the hub draws the hub beneath it and its own glyphs, more than one page holds. The hub that
/// comes back and stands still needs only the page that holds its own, and keeps that one: nothing of the
/// hub is made again, and no page is made but the one that the menu's own need at each opening. At rest,
/// the hub holds one page and the menu two, as if all had moved to fresh ones.
TEST(TextureCache, AScreenThatComesBackFromBeneathAnotherKeepsThePageThatHoldsItsGlyphs) {
  TextureCache cache;
  Renderer renderer;
  std::map<uint64_t, int> made;
  int pagesMade = 0;
  double now = 0;
  const auto show = [&](uint64_t shown, double seconds) {
    for (; seconds > 0; seconds -= 1.0 / 60, now += 1.0 / 60) {
      cache.Trim(now);
      renderer.Apply(cache.TakeChanges());
      for (uint64_t id = 0; id < shown; ++id) {
        if (!cache.Find(Glyph(id))) ++made[id], cache.Insert(Glyph(id), Picture(PixelSize(40)));
      }
      pagesMade += static_cast<int>(std::ranges::count(cache.Changes(), Kind::Create, &TextureChange::kind));
      renderer.Apply(cache.TakeChanges());
    }
  };
  constexpr uint64_t kHub = 90, kHubAndMenu = 160;
  show(kHub, 3);
  ASSERT_EQ(renderer.pages(), 1u);
  for (int round = 1; round <= 3; ++round) {
    const int pagesBefore = pagesMade;
    show(kHubAndMenu, 3);
    EXPECT_EQ(renderer.pages(), 2u) << "the menu open, round " << round;
    show(kHub, 3);
    EXPECT_EQ(renderer.pages(), 1u) << "the hub at rest, round " << round;
    EXPECT_EQ(pagesMade - pagesBefore, 1) << "round " << round;
  }
  for (uint64_t id = 0; id < kHub; ++id) ASSERT_EQ(made[id], 1) << "the hub's glyph " << id;
}

TEST(TextureCache, KeepsAPageWhileSomethingDrawnOnItCannotBeMadeAgainAndLetsTheEmptiedOnesGo) {
  TextureCache cache;
  Renderer renderer;
  for (uint64_t id = 0; id < 600; ++id) cache.Insert(Glyph(id), Picture(PixelSize(40)));
  renderer.Apply(cache.TakeChanges());
  const size_t pages = renderer.pages();
  ASSERT_GE(pages, 4u);

  // One glyph of the first page stays on screen, and its caller never makes it again. The glyphs of the last
  // page, drawn beside it, hold more of what is drawn, so that the first page is the one to be emptied. The
  // pages between hold nothing drawn, and go.
  double now = 0;
  for (int frame = 0; frame < 400; ++frame, now += 1.0 / 60) {
    cache.Trim(now);
    renderer.Apply(cache.TakeChanges());
    for (uint64_t id = 590; id < 600; ++id) {
      if (!cache.Find(Glyph(id))) cache.Insert(Glyph(id), Picture(PixelSize(40)));
    }
    const TextureRegion* region = cache.Find(Glyph(0));
    if (!region) region = cache.FindStored(Glyph(0));
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(renderer.textures.contains(region->texture));
  }
  EXPECT_EQ(renderer.pages(), 2u) << "of " << pages;
  EXPECT_NE(cache.FindStored(Glyph(0)), nullptr);
  EXPECT_EQ(cache.FindStored(Glyph(200)), nullptr) << "a glyph of a page that went";
}

/// A still screen draws no frames of its own: the cache tells when it would move what is drawn off the pages
/// that earlier screens filled, and a frame drawn then, and each one after while the move goes on, leaves
/// what is drawn on fewer pages.
TEST(TextureCache, SaysWhenAStillScreenShouldDrawToMoveItsGlyphsToFewerPages) {
  TextureCache cache;
  Renderer renderer;
  const auto frame = [&](double now, uint64_t first, uint64_t count) {
    cache.Trim(now);
    renderer.Apply(cache.TakeChanges());
    for (uint64_t id = first; id < first + count; ++id) {
      if (!cache.Find(Glyph(id))) cache.Insert(Glyph(id), Picture(PixelSize(40)));
    }
    renderer.Apply(cache.TakeChanges());
  };
  frame(0, 0, 600);
  ASSERT_GE(renderer.pages(), 4u);
  constexpr double kNever = std::numeric_limits<double>::infinity();
  EXPECT_EQ(cache.NextTrim(), kNever) << "while all that the pages hold is drawn";

  // The next screen draws a few glyphs of its own, and then stands still.
  frame(5, 1000, 10);
  const double due = cache.NextTrim();
  EXPECT_EQ(due, 6) << "a second after anything new came";
  double now = due;
  for (int frames = 0; cache.NextTrim() <= now && frames < 200; ++frames, now += 1.0 / 60)
    frame(now, 1000, 10);
  EXPECT_EQ(cache.NextTrim(), kNever);
  EXPECT_EQ(renderer.pages(), 1u);
}

/// A settled screen whose glyphs and small pictures take little of half a page moves them onto a fresh half
/// page, where the page that holds most of them holds little else: a software driver writes every row of a
/// page. Where they take more, or where that page holds mostly what a screen beneath drew, as the hub's
/// beneath its menu, they stay on whole pages. What comes later and does not fit takes a whole page beside
/// the half page, and goes with what brought it.
TEST(TextureCache, MovesWhatASettledScreenDrawsOntoHalfAPageWhereItTakesLittleOfOne) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    uint64_t earlier;          ///< Glyphs that an earlier screen left on the pages, all but the last full.
    uint64_t drawn;            ///< The settled screen's own, after them.
    std::vector<int> heights;  ///< Of the pages at rest.
  } kCases[] = {
      {"a board's worth, on a page of its own", 432, 40, {kPage / 2}},
      {"more than half a page takes with room to spare", 432, 50, {kPage}},
      {"a few, beside most of what the screen beneath drew", 400, 30, {kPage}},
  };
  for (const auto& [what, earlier, drawn, heights] : kCases) {
    SCOPED_TRACE(what);
    TextureCache cache;
    Renderer renderer;
    double now = 0;
    // Draws the glyphs from `first` to `end`, frame after frame, for as long as the cache has work to do.
    const auto show = [&](uint64_t first, uint64_t end) {
      for (int frame = 0; frame < 900 && (frame < 2 || cache.NextTrim() < kNever); ++frame) {
        cache.Trim(now);
        renderer.Apply(cache.TakeChanges());
        for (uint64_t id = first; id < end; ++id) {
          if (!cache.Find(Glyph(id))) cache.Insert(Glyph(id), Picture(PixelSize(40)));
        }
        renderer.Apply(cache.TakeChanges());
        now = std::max(now + 1.0 / 60, cache.NextTrim() < kNever ? cache.NextTrim() : 0);
      }
    };
    for (uint64_t id = 0; id < earlier; ++id) cache.Insert(Glyph(id), Picture(PixelSize(40)));
    renderer.Apply(cache.TakeChanges());
    ASSERT_GE(renderer.pages(), 2u);
    show(earlier, earlier + drawn);
    EXPECT_EQ(cache.NextTrim(), kNever);
    EXPECT_EQ(renderer.heights(), heights);
    if (heights != std::vector{kPage / 2}) continue;

    // A popup over it brings more than the half page has room for, which takes a whole page beside it; once
    // the popup has gone, that page goes.
    show(earlier, earlier + drawn + 40);
    EXPECT_EQ(renderer.heights(), (std::vector{kPage / 2, kPage}));
    show(earlier, earlier + drawn);
    EXPECT_EQ(renderer.heights(), std::vector{kPage / 2});
  }
}

/// The start page's large picture would stay under the hub for the whole run, written in the process. One
/// that no frame has drawn for ten seconds goes, in a frame that the cache asks for then; one on a screen
/// that stood still, drawing no frame at all, stays however long that lasted.
TEST(TextureCache, FindsRectanglesOfALargePicturesTexelsThatAreAllOpaqueAndReachesNearItsEdgesWithThem) {
  // 400 × 300 texels: opaque, clear in a rim, and an arch, whose round top is clear in its corners.
  const auto arch = [](int x, int y) { return y >= 150 || std::hypot(x - 199.5, y - 150) < 200; };
  const struct {
    const char* what;
    std::function<bool(int, int)> opaque;
    /// The middle lies around the first and within the second, and the rectangle beside it around the third.
    engine::Rect least, most, beside;
  } cases[] = {
      {"opaque", [](int, int) { return true; }, {{0, 0}, {400, 300}}, {{0, 0}, {400, 300}}, {}},
      {"a clear rim",
       [](int x, int y) { return std::min({x, y, 399 - x, 299 - y}) >= 10; },
       {{10, 10}, {390, 290}},
       {{10, 10}, {390, 290}},
       {}},
      {"clear", [](int, int) { return false; }, {}, {}, {}},
      // Its wide foot lies beside the narrow middle that the round top leaves.
      {"an arch", arch, {{40, 40}, {360, 300}}, {{0, 0}, {400, 300}}, {{0, 150}, {400, 300}}},
  };
  for (const auto& [what, opaque, least, most, beside] : cases) {
    Picture picture(PixelSize(400, 300));
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x)
        picture.at(x, y) = opaque(x, y) ? engine::Pixel{9, 9, 9, 255} : engine::Pixel{};
    }
    TextureCache cache;
    const engine::TextureRegion& region = cache.Insert({TextureCache::Source::Sprite, 1, 0}, picture);
    const engine::Rect found = region.opaque;
    EXPECT_EQ(found.Union(least), found) << what;
    EXPECT_EQ(found.Intersection(most), found) << what;
    EXPECT_EQ(region.opaqueBeside.Union(beside), region.opaqueBeside) << what;
    // Where the middle holds them all, nothing lies beside it.
    if (beside.empty()) EXPECT_TRUE(region.opaqueBeside.empty()) << what;
    for (const engine::Rect& rect : {found, region.opaqueBeside}) {
      for (int y = int(rect.min.y); y < int(rect.max.y); ++y) {
        for (int x = int(rect.min.x); x < int(rect.max.x); ++x) {
          ASSERT_TRUE(opaque(x, y)) << what << " at " << x << ", " << y;
        }
      }
    }
  }
  // A small picture shares a page, and is never drawn turned alone.
  TextureCache cache;
  EXPECT_TRUE(cache.Insert(Glyph(1), Picture(PixelSize(64), {9, 9, 9, 255})).opaque.empty());
}

TEST(TextureCache, LetsGoOfALargePictureThatNoFrameHasDrawnForAWhile) {
  const TextureCache::Key picture{TextureCache::Source::Sprite, 1, 0};
  TextureCache cache;
  Renderer renderer;
  const auto frame = [&](double now, bool drawn) {
    cache.Trim(now);
    const TextureRegion* region = drawn ? cache.Find(picture) : nullptr;
    if (drawn && !region) region = &cache.Insert(picture, Picture(PixelSize(400, 300)));
    renderer.Apply(cache.TakeChanges());
    return region ? region->texture : 0;
  };

  const int texture = frame(0, true);
  ASSERT_TRUE(renderer.textures.contains(texture));
  EXPECT_EQ(cache.NextTrim(), std::numeric_limits<double>::infinity()) << "while it is drawn";
  EXPECT_EQ(frame(600, true), texture) << "after ten minutes without a frame";
  frame(600.5, false);
  EXPECT_EQ(cache.NextTrim(), 610);
  frame(609.9, false);
  EXPECT_TRUE(renderer.textures.contains(texture)) << "undrawn for less than ten seconds";
  frame(610, false);
  EXPECT_FALSE(renderer.textures.contains(texture));
  EXPECT_EQ(cache.FindStored(picture), nullptr);
  EXPECT_TRUE(renderer.textures.contains(frame(611, true))) << "made again when its screen comes back";
}

TEST(TextureCache, LetsGoOfALargePictureASecondAfterAFrameDrewItAtAnotherSize) {
  const TextureCache::Key whole{TextureCache::Source::Sprite, 1, 0}, kept{TextureCache::Source::Sprite, 1, 1};
  const TextureCache::Key other{TextureCache::Source::Sprite, 2, 0};
  TextureCache cache;
  Renderer renderer;
  std::map<uint64_t, int> textures;  // by variant and id
  const auto frame = [&](double now, std::initializer_list<TextureCache::Key> drawn) {
    cache.Trim(now);
    for (const TextureCache::Key& key : drawn) {
      const TextureRegion* region = cache.Find(key);
      if (!region) region = &cache.Insert(key, Picture(PixelSize(400, 300)));
      textures[key.variant * 8 + key.id] = region->texture;
    }
    renderer.Apply(cache.TakeChanges());
  };
  const auto held = [&](const TextureCache::Key& key) {
    return renderer.textures.contains(textures[key.variant * 8 + key.id]);
  };

  frame(0, {whole, other});
  frame(0.5, {kept});
  EXPECT_EQ(cache.NextTrim(), 1);
  frame(0.9, {kept});
  EXPECT_TRUE(held(whole)) << "a picture that moves between sizes keeps both";
  frame(1, {kept});
  EXPECT_FALSE(held(whole));
  EXPECT_TRUE(held(kept));
  EXPECT_TRUE(held(other)) << "undrawn for less than ten seconds, and not drawn at another size";
  EXPECT_EQ(cache.NextTrim(), 10);
}

}  // namespace
