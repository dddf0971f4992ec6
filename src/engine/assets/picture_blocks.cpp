#include "engine/assets/picture_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kTexels = PictureBlocks::kSide * PictureBlocks::kSide;

using Rgb = std::array<int, 3>;
using Texels = std::array<Pixel, kTexels>;

int Expand5(int v) { return v << 3 | v >> 2; }
int Expand6(int v) { return v << 2 | v >> 4; }

uint16_t Pack565(const Rgb& c) { return uint16_t(c[0] << 11 | c[1] << 5 | c[2]); }
Rgb Unpack565(uint16_t c) { return {c >> 11, c >> 5 & 63, c & 31}; }
Rgb Expanded(uint16_t c) {
  const Rgb bits = Unpack565(c);
  return {Expand5(bits[0]), Expand6(bits[1]), Expand5(bits[2])};
}

/// `share` of `of` parts of the way from `a` to `b`, as the software driver takes it: the share in 256ths,
/// `share × 255 / of` cut down to a whole number, and the step rounded down. Other drivers round otherwise,
/// by one at most.
int Between(int a, int b, int share, int of) { return a + (((b - a) * (share * 255 / of)) >> 8); }

/// The four colours of a block, in the order of their two-bit codes: the two ends, then a third and two
/// thirds of the way from the first to the second. Where the first end is not the larger, a block of an
/// opaque picture takes the halfway colour and black in place of the thirds.
std::array<Rgb, 4> Palette(uint16_t c0, uint16_t c1, bool thirds) {
  const Rgb a = Expanded(c0), b = Expanded(c1);
  std::array<Rgb, 4> palette{a, b, {}, {}};
  for (int i = 0; i < 3; ++i) {
    palette[2][i] = thirds ? Between(a[i], b[i], 1, 3) : Between(a[i], b[i], 1, 2);
    palette[3][i] = thirds ? Between(a[i], b[i], 2, 3) : 0;
  }
  return palette;
}

/// The eight alphas of a block, in the order of their three-bit codes: where the first is the larger, the two
/// and six between them; else the two, four between them, 0 and 255.
std::array<int, 8> AlphaPalette(int a0, int a1) {
  std::array<int, 8> palette{a0, a1};
  for (int code = 2; code < 8; ++code) {
    if (a0 > a1) {
      palette[code] = Between(a0, a1, code - 1, 7);
    } else if (code < 6) {
      palette[code] = Between(a0, a1, code - 1, 5);
    } else {
      palette[code] = code == 6 ? 0 : 255;
    }
  }
  return palette;
}

int Distance(const Rgb& a, const Pixel& p) {
  const int r = a[0] - p.r, g = a[1] - p.g, b = a[2] - p.b;
  return r * r + g * g + b * b;
}

struct ColourFit {
  uint16_t c0 = 0, c1 = 0;
  uint32_t codes = 0;
  int64_t error = std::numeric_limits<int64_t>::max();
};

/// Each texel takes the nearest of the four colours; `black` texels take black, which is code 1.
ColourFit Assigned(uint16_t c0, uint16_t c1, const Texels& texels, uint32_t black) {
  const std::array<Rgb, 4> palette = Palette(c0, c1, true);
  ColourFit fit{c0, c1, 0, 0};
  for (int i = 0; i < kTexels; ++i) {
    int best = 1, least = 0;
    if (!(black >> i & 1)) {
      least = std::numeric_limits<int>::max();
      for (int code = 0; code < 4; ++code) {
        const int distance = Distance(palette[code], texels[i]);
        if (distance < least) least = distance, best = code;
      }
    }
    fit.codes |= uint32_t(best) << (2 * i);
    fit.error += least;
  }
  return fit;
}

Rgb Quantized(const std::array<float, 3>& c) {
  const auto to = [](float v, int top) { return std::clamp(int(std::lround(v / 255 * top)), 0, top); };
  return {to(c[0], 31), to(c[1], 63), to(c[2], 31)};
}

/// For one channel of a block of one colour: the ends whose colour a third of the way is nearest to each
/// value, of 5 or 6 bits.
struct OneColour {
  std::array<std::array<uint8_t, 2>, 256> ends;

  explicit OneColour(int bits) {
    const int top = (1 << bits) - 1;
    for (int v = 0; v < 256; ++v) {
      int least = 256;
      for (int a = 0; a <= top; ++a) {
        for (int b = 0; b <= top; ++b) {
          const int ea = bits == 5 ? Expand5(a) : Expand6(a), eb = bits == 5 ? Expand5(b) : Expand6(b);
          const int off = std::abs(Between(ea, eb, 1, 3) - v);
          if (off < least) least = off, ends[v] = {uint8_t(a), uint8_t(b)};
        }
      }
    }
  }
};

ColourFit OfOneColour(const Pixel& p, const Texels& texels) {
  static const OneColour five(5), six(6);
  const Rgb a{five.ends[p.r][0], six.ends[p.g][0], five.ends[p.b][0]};
  const Rgb b{five.ends[p.r][1], six.ends[p.g][1], five.ends[p.b][1]};
  return Assigned(Pack565(a), Pack565(b), texels, 0);
}

/// The ends that best fit the texels' codes, by least squares: each code stands for a share of the first end.
std::pair<std::array<float, 3>, std::array<float, 3>> Refined(const ColourFit& fit, const Texels& texels,
                                                              uint32_t black, bool firstOnly) {
  constexpr std::array<float, 4> kShare{1, 0, 2.0f / 3, 1.0f / 3};
  float aa = 0, ab = 0, bb = 0;
  std::array<float, 3> ax{}, bx{};
  for (int i = 0; i < kTexels; ++i) {
    if (black >> i & 1) continue;
    const float w = kShare[fit.codes >> (2 * i) & 3], v = 1 - w;
    const std::array<float, 3> x{float(texels[i].r), float(texels[i].g), float(texels[i].b)};
    aa += w * w, ab += w * v, bb += v * v;
    for (int c = 0; c < 3; ++c) ax[c] += w * x[c], bx[c] += v * x[c];
  }
  std::array<float, 3> first{}, second{};
  if (firstOnly) {
    for (int c = 0; c < 3; ++c) first[c] = aa > 0 ? ax[c] / aa : 0;
    return {first, second};
  }
  const float det = aa * bb - ab * ab;
  if (std::abs(det) < 1e-6f) return {first, second};
  for (int c = 0; c < 3; ++c) {
    first[c] = (ax[c] * bb - bx[c] * ab) / det;
    second[c] = (bx[c] * aa - ax[c] * ab) / det;
  }
  return {first, second};
}

/// The two ends along the line on which the texels spread most, refined by least squares.
ColourFit OfManyColours(const Texels& texels) {
  std::array<float, 3> mean{};
  for (const Pixel& p : texels) mean[0] += p.r, mean[1] += p.g, mean[2] += p.b;
  for (float& m : mean) m /= kTexels;
  std::array<float, 6> cov{};  // rr rg rb gg gb bb
  for (const Pixel& p : texels) {
    const float r = p.r - mean[0], g = p.g - mean[1], b = p.b - mean[2];
    cov[0] += r * r, cov[1] += r * g, cov[2] += r * b, cov[3] += g * g, cov[4] += g * b, cov[5] += b * b;
  }
  std::array<float, 3> axis{1, 1, 1};
  for (int step = 0; step < 8; ++step) {
    const std::array<float, 3> next{cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2],
                                    cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2],
                                    cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2]};
    const float length = std::max({std::abs(next[0]), std::abs(next[1]), std::abs(next[2])});
    if (length < 1e-6f) break;
    for (int c = 0; c < 3; ++c) axis[c] = next[c] / length;
  }
  float low = std::numeric_limits<float>::max(), high = -low;
  for (const Pixel& p : texels) {
    const float t = (p.r - mean[0]) * axis[0] + (p.g - mean[1]) * axis[1] + (p.b - mean[2]) * axis[2];
    low = std::min(low, t), high = std::max(high, t);
  }
  const float norm = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
  std::array<float, 3> first{}, second{};
  for (int c = 0; c < 3; ++c) {
    first[c] = mean[c] + axis[c] * high / std::max(norm, 1e-6f);
    second[c] = mean[c] + axis[c] * low / std::max(norm, 1e-6f);
  }
  ColourFit best = Assigned(Pack565(Quantized(first)), Pack565(Quantized(second)), texels, 0);
  for (int round = 0; round < 2; ++round) {
    const auto [a, b] = Refined(best, texels, 0, false);
    const ColourFit tried = Assigned(Pack565(Quantized(a)), Pack565(Quantized(b)), texels, 0);
    if (tried.error >= best.error) break;
    best = tried;
  }
  return best;
}

/// Where some texels are transparent, the second end is black, which they take, and the first is fitted to
/// the rest: premultiplied, a picture's edge fades along the line from its colour to black.
ColourFit OfAnEdge(const Texels& texels, uint32_t black) {
  ColourFit best;
  for (int i = 0; i < kTexels; ++i) {
    if (black >> i & 1) continue;
    const Pixel& p = texels[i];
    // The texel as the first end, or as the colour a third or two thirds of the way to black.
    for (const float scale : {1.0f, 1.5f, 3.0f}) {
      const Rgb end = Quantized({p.r * scale, p.g * scale, p.b * scale});
      if (end == Rgb{}) continue;
      const ColourFit tried = Assigned(Pack565(end), 0, texels, black);
      if (tried.error < best.error) best = tried;
    }
  }
  if (best.error == std::numeric_limits<int64_t>::max()) return Assigned(0, 0, texels, black);
  const ColourFit refined =
      Assigned(Pack565(Quantized(Refined(best, texels, black, true).first)), 0, texels, black);
  return refined.error < best.error && refined.c0 != 0 ? refined : best;
}

/// The first end larger than the second, as an opaque picture's block needs for four colours; a block whose
/// ends are one colour takes it alone.
ColourFit Ordered(ColourFit fit) {
  if (fit.c0 == fit.c1) return {fit.c0, fit.c1, 0, fit.error};
  if (fit.c0 > fit.c1) return fit;
  std::swap(fit.c0, fit.c1);
  // Codes 0 and 1 swap, and so do 2 and 3: the lowest bit of each turns.
  fit.codes ^= 0x55555555u;
  return fit;
}

ColourFit FitColour(const Texels& texels) {
  uint32_t black = 0;
  for (int i = 0; i < kTexels; ++i) black |= uint32_t(texels[i].a == 0) << i;
  if (black != 0) return Ordered(OfAnEdge(texels, black));
  const bool oneColour = std::ranges::all_of(
      texels, [&](const Pixel& p) { return p.r == texels[0].r && p.g == texels[0].g && p.b == texels[0].b; });
  if (oneColour) return Ordered(OfOneColour(texels[0], texels));
  ColourFit best = OfManyColours(texels);
  // A block of two flat colours is often best taken from one of them.
  for (const Pixel& p : {texels[0], texels[kTexels - 1]}) {
    const ColourFit tried = OfOneColour(p, texels);
    if (tried.error < best.error) best = tried;
  }
  return Ordered(best);
}

/// The alphas of a block: the eight between its lowest and highest, or the six between those of its texels
/// that are neither 0 nor 255, beside 0 and 255; whichever is nearer. Either keeps 0 and 255 exact.
uint64_t FitAlpha(const Texels& texels) {
  int low = 255, high = 0, innerLow = 255, innerHigh = 0;
  for (const Pixel& p : texels) {
    low = std::min<int>(low, p.a), high = std::max<int>(high, p.a);
    if (p.a != 0 && p.a != 255)
      innerLow = std::min<int>(innerLow, p.a), innerHigh = std::max<int>(innerHigh, p.a);
  }
  if (innerLow > innerHigh) innerLow = innerHigh = 0;
  uint64_t best = 0;
  int least = std::numeric_limits<int>::max();
  for (const auto [a0, a1] : {std::pair{high, low}, std::pair{innerLow, innerHigh}}) {
    const std::array<int, 8> palette = AlphaPalette(a0, a1);
    uint64_t block = uint64_t(a0) | uint64_t(a1) << 8;
    int error = 0;
    for (int i = 0; i < kTexels; ++i) {
      int code = 0, nearest = 256;
      for (int c = 0; c < 8; ++c) {
        const int off = std::abs(palette[c] - texels[i].a);
        if (off < nearest) nearest = off, code = c;
      }
      error += nearest * nearest;
      block |= uint64_t(code) << (16 + 3 * i);
    }
    if (error < least) least = error, best = block;
  }
  return best;
}

void Put(uint8_t* into, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) into[i] = uint8_t(value >> (8 * i));
}

uint64_t Get(const uint8_t* from, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(from[i]) << (8 * i);
  return value;
}

}  // namespace

PictureBlocks Packed(const Picture& picture) {
  PictureBlocks blocks{.size = picture.size()};
  blocks.opaque = std::ranges::all_of(picture.pixels(), [](const Pixel& p) { return p.a == 255; });
  blocks.bytes.resize(size_t(blocks.columns()) * blocks.rows() * blocks.blockBytes());
  if (picture.empty()) return blocks;
  uint8_t* out = blocks.bytes.data();
  for (int row = 0; row < blocks.rows(); ++row) {
    for (int column = 0; column < blocks.columns(); ++column, out += blocks.blockBytes()) {
      // A block reaching past the picture's edge repeats its last texels, which no sampling reaches.
      Texels texels;
      for (int i = 0; i < kTexels; ++i) {
        texels[i] = picture.at(std::min(column * 4 + i % 4, picture.width() - 1),
                               std::min(row * 4 + i / 4, picture.height() - 1));
      }
      uint8_t* colour = out;
      if (!blocks.opaque) Put(out, FitAlpha(texels), 8), colour += 8;
      const ColourFit fit = FitColour(texels);
      Put(colour, fit.c0, 2);
      Put(colour + 2, fit.c1, 2);
      Put(colour + 4, fit.codes, 4);
    }
  }
  return blocks;
}

Picture Unpacked(const PictureBlocks& blocks) {
  Picture picture(blocks.size);
  const uint8_t* in = blocks.bytes.data();
  for (int row = 0; row < blocks.rows(); ++row) {
    for (int column = 0; column < blocks.columns(); ++column, in += blocks.blockBytes()) {
      const uint8_t* colour = blocks.opaque ? in : in + 8;
      const uint64_t alpha = blocks.opaque ? 0 : Get(in, 8);
      const std::array<int, 8> alphas = AlphaPalette(int(alpha & 255), int(alpha >> 8 & 255));
      const uint16_t c0 = uint16_t(Get(colour, 2)), c1 = uint16_t(Get(colour + 2, 2));
      const auto codes = uint32_t(Get(colour + 4, 4));
      const std::array<Rgb, 4> palette = Palette(c0, c1, !blocks.opaque || c0 > c1);
      for (int i = 0; i < kTexels; ++i) {
        const int x = column * 4 + i % 4, y = row * 4 + i / 4;
        if (x >= blocks.size.x || y >= blocks.size.y) continue;
        const Rgb& c = palette[codes >> (2 * i) & 3];
        const int a = blocks.opaque ? 255 : alphas[alpha >> (16 + 3 * i) & 7];
        picture.at(x, y) = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(a)};
      }
    }
  }
  return picture;
}

}  // namespace engine
