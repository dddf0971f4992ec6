#include "engine/render/processor_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

/// The driver places vertices to a 256th of a pixel, and so do we: which pixel centres a triangle covers then
/// agrees with it but for centres that lie exactly on an edge.
constexpr int kSubpixels = 256;

struct Corner {
  int64_t x, y;  // In subpixels.
  std::array<float, 4> color;
  Vec2 uv;
};

/// Twice the signed area of a, b and p, in subpixels: positive where p lies to the inside of an edge from a
/// to b of a triangle turned as `Rasterize` turns it.
int64_t Side(const Corner& a, const Corner& b, int64_t px, int64_t py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

/// Of two triangles that share an edge, a pixel centre on it belongs to one only: to the one that has it as
/// its upper or left edge.
bool TopOrLeft(const Corner& a, const Corner& b) { return (b.y == a.y && b.x > a.x) || b.y < a.y; }

/// Between the four texels nearest to `uv`, the edges repeated beyond the page: as the renderer's "linear"
/// scale quality samples.
std::array<float, 4> Sample(const Picture& page, Vec2 uv) {
  const float x = uv.x * page.width() - 0.5f, y = uv.y * page.height() - 0.5f;
  const float left = std::floor(x), top = std::floor(y);
  const float fx = x - left, fy = y - top;
  const int x0 = std::clamp(int(left), 0, page.width() - 1),
            x1 = std::clamp(int(left) + 1, 0, page.width() - 1);
  const int y0 = std::clamp(int(top), 0, page.height() - 1),
            y1 = std::clamp(int(top) + 1, 0, page.height() - 1);
  const Pixel& a = page.at(x0, y0);
  const Pixel& b = page.at(x1, y0);
  const Pixel& c = page.at(x0, y1);
  const Pixel& d = page.at(x1, y1);
  const auto mix = [&](uint8_t Pixel::* channel) {
    const float upper = a.*channel + (b.*channel - a.*channel) * fx;
    const float lower = c.*channel + (d.*channel - c.*channel) * fx;
    return upper + (lower - upper) * fy;
  };
  return {mix(&Pixel::r), mix(&Pixel::g), mix(&Pixel::b), mix(&Pixel::a)};
}

void Rasterize(Picture& target, const std::array<Corner, 3>& given, const Picture* page, PixelSize low,
               PixelSize high) {
  std::array<Corner, 3> v = given;
  int64_t area = Side(v[0], v[1], v[2].x, v[2].y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  // Within the clip, and around the triangle.
  const auto lowest = [](int64_t a, int64_t b, int64_t c) { return std::min({a, b, c}); };
  const auto highest = [](int64_t a, int64_t b, int64_t c) { return std::max({a, b, c}); };
  const int x0 = std::max<int>(low.x, int(lowest(v[0].x, v[1].x, v[2].x) / kSubpixels) - 1);
  const int y0 = std::max<int>(low.y, int(lowest(v[0].y, v[1].y, v[2].y) / kSubpixels) - 1);
  const int x1 = std::min<int>(high.x, int(highest(v[0].x, v[1].x, v[2].x) / kSubpixels) + 1);
  const int y1 = std::min<int>(high.y, int(highest(v[0].y, v[1].y, v[2].y) / kSubpixels) + 1);
  if (x0 >= x1 || y0 >= y1) return;

  // Edge i lies opposite corner i.
  const std::array<std::pair<const Corner*, const Corner*>, 3> edges{
      {{&v[1], &v[2]}, {&v[2], &v[0]}, {&v[0], &v[1]}}};
  std::array<int64_t, 3> rowStart{}, stepX{}, stepY{};
  std::array<bool, 3> owns{};
  const int64_t centreX = int64_t(x0) * kSubpixels + kSubpixels / 2;
  const int64_t centreY = int64_t(y0) * kSubpixels + kSubpixels / 2;
  for (size_t i = 0; i < 3; ++i) {
    const auto& [a, b] = edges[i];
    rowStart[i] = Side(*a, *b, centreX, centreY);
    stepX[i] = -(b->y - a->y) * kSubpixels;
    stepY[i] = (b->x - a->x) * kSubpixels;
    owns[i] = TopOrLeft(*a, *b);
  }
  const double perArea = 1.0 / double(area);
  for (int y = y0; y < y1; ++y) {
    std::array<int64_t, 3> side = rowStart;
    for (int x = x0; x < x1; ++x) {
      bool inside = true;
      for (size_t i = 0; i < 3; ++i) inside = inside && (side[i] > 0 || (side[i] == 0 && owns[i]));
      if (inside) {
        const auto w0 = float(double(side[0]) * perArea), w1 = float(double(side[1]) * perArea);
        const float w2 = 1 - w0 - w1;
        std::array<float, 4> texel{255, 255, 255, 255};
        if (page) texel = Sample(*page, v[0].uv * w0 + v[1].uv * w1 + v[2].uv * w2);
        Pixel& pixel = target.at(x, y);
        std::array<float, 4> source{};
        for (size_t c = 0; c < 4; ++c)
          source[c] = (v[0].color[c] * w0 + v[1].color[c] * w1 + v[2].color[c] * w2) * texel[c] / 255;
        const float keep = 1 - source[3] / 255;
        const auto over = [&](uint8_t& channel, float value) {
          channel = uint8_t(std::clamp(std::lround(value + channel * keep), 0L, 255L));
        };
        over(pixel.r, source[0]);
        over(pixel.g, source[1]);
        over(pixel.b, source[2]);
        over(pixel.a, source[3]);
      }
      for (size_t i = 0; i < 3; ++i) side[i] += stepX[i];
    }
    for (size_t i = 0; i < 3; ++i) rowStart[i] += stepY[i];
  }
}

}  // namespace

void PagePictures::Apply(const std::vector<TextureChange>& changes) {
  for (const auto& [kind, id, place, pixels, blocks] : changes) {
    if (kind == TextureChange::Kind::Create) {
      pages_[id] = Picture(place);
    } else if (kind == TextureChange::Kind::Packed) {
      pages_[id] = Unpacked(blocks);
    } else if (kind == TextureChange::Kind::Write) {
      const auto page = pages_.find(id);
      if (page == pages_.end()) continue;
      Picture& target = page->second;
      const int width = std::min(pixels.width(), target.width() - place.x);
      for (int y = 0; y < pixels.height() && place.y + y < target.height(); ++y)
        std::copy_n(&pixels.at(0, y), width, &target.at(place.x, place.y + y));
    } else {
      pages_.erase(id);
    }
  }
}

const Picture* PagePictures::Find(int texture) const {
  const auto page = pages_.find(texture);
  return page == pages_.end() ? nullptr : &page->second;
}

std::optional<Picture> DrawOnProcessor(const DrawList& list, PixelSize size, const PagePictures& pages) {
  using Kind = DrawList::Command::Kind;
  if (std::ranges::any_of(list.commands, [](const auto& command) { return command.kind != Kind::Triangles; }))
    return std::nullopt;
  Picture frame(size, list.ground.value_or(kSurround));
  const Rect whole{{0, 0}, size};
  for (const DrawList::Command& command : list.commands) {
    // The scissor the renderer is given: the clip's corner and size, each cut to whole pixels.
    const Rect clip = command.clip.Intersection(whole);
    const PixelSize corner(int(clip.min.x), int(clip.min.y));
    const PixelSize far = corner + PixelSize(int(clip.width()), int(clip.height()));
    if (far.x <= corner.x || far.y <= corner.y) continue;
    const Picture* page = pages.Find(command.texture);
    for (int i = command.firstIndex; i + 2 < command.firstIndex + command.indexCount; i += 3) {
      std::array<Corner, 3> triangle{};
      for (size_t c = 0; c < 3; ++c) {
        const DrawList::Vertex& vertex = list.vertices[list.indices[i + int(c)]];
        triangle[c] = {
            std::llround(vertex.position.x * kSubpixels),
            std::llround(vertex.position.y * kSubpixels),
            {float(vertex.color.r), float(vertex.color.g), float(vertex.color.b), float(vertex.color.a)},
            vertex.uv};
      }
      Rasterize(frame, triangle, page, corner, far);
    }
  }
  return frame;
}

}  // namespace engine
