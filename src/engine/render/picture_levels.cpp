/*
 * Turns a sprite's pixels into a premultiplied picture of the size asked for, first averaging
 * whole squares of them down to a level, then sampling the result between its pixels. Small
 * pictures are made at once while the frame's budget lasts. Larger ones, and those to be packed,
 * become jobs in a shared map, each run on its own thread. A caller asks again with the same
 * arguments in later frames until its job is ready, which also keeps the job from being forgotten.
 */
#include "engine/render/picture_levels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/render/decode_budget.h"
#include "engine/shared.h"

namespace engine {
namespace {

/// Premultiplies, and averages each square of 2^level pixels a side.
Picture Reduced(const Picture& full, int level) {
  const int step = 1 << level;
  // Rounds up, so a width of 5 at level 1 gives 3, whose last column averages only the pixels that
  // exist.
  Picture small((full.size() + step - 1) / step);
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      uint32_t r = 0, g = 0, b = 0, a = 0, count = 0;
      for (int fy = y * step; fy < std::min((y + 1) * step, full.height()); ++fy) {
        for (int fx = x * step; fx < std::min((x + 1) * step, full.width()); ++fx, ++count) {
          const Pixel& p = full.at(fx, fy);
          // Weighted by alpha, so transparent pixels lend no colour. The sums fit 32 bits up to
          // level 8: 65536 pixels of 255 * 255 come to 4261478400.
          r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
        }
      }
      const auto mean = [count](uint32_t sum, uint32_t unit) {
        // Rounds to nearest: an opaque red pixel beside a transparent one gives (65025 + 255) /
        // 510 = 128.
        return static_cast<uint8_t>((sum + count * unit / 2) / (count * unit));
      };
      small.at(x, y) = {mean(r, 255), mean(g, 255), mean(b, 255), mean(a, 1)};
    }
  }
  return small;
}

/// Samples `from` at the middle of each pixel of `size`, between its four nearest pixels and clamped at its
/// edges, as the driver would sample it drawn at that size.
Picture Resampled(const Picture& from, PixelSize size) {
  if (from.size() == size) return from;
  struct Tap {
    int low, high;
    float weight;  ///< Of `high`.
  };
  const auto taps = [](int length, int into) {
    std::vector<Tap> taps(static_cast<size_t>(length));
    const float step = float(into) / float(length);
    for (int i = 0; i < length; ++i) {
      // Going from 2 pixels to 4, the first lies at -0.25. `floor` makes that -1, and both taps
      // clamp to pixel 0; a plain cast would give 0 and a negative weight.
      const float at = (float(i) + 0.5f) * step - 0.5f, low = std::floor(at);
      const int below = static_cast<int>(low);
      taps[i] = {std::clamp(below, 0, into - 1), std::clamp(below + 1, 0, into - 1), at - low};
    }
    return taps;
  };
  const std::vector<Tap> columns = taps(size.x, from.width()), rows = taps(size.y, from.height());
  const auto mix = [](uint8_t a, uint8_t b, float weight) {
    return float(a) + (float(b) - float(a)) * weight;
  };
  Picture resampled(size);
  for (int y = 0; y < size.y; ++y) {
    const Tap& row = rows[y];
    for (int x = 0; x < size.x; ++x) {
      const Tap& column = columns[x];
      const Pixel &a = from.at(column.low, row.low), &b = from.at(column.high, row.low);
      const Pixel &c = from.at(column.low, row.high), &d = from.at(column.high, row.high);
      const auto channel = [&](uint8_t Pixel::* part) {
        const float top = mix(a.*part, b.*part, column.weight), bottom = mix(c.*part, d.*part, column.weight);
        return static_cast<uint8_t>(top + (bottom - top) * row.weight + 0.5f);
      };
      resampled.at(x, y) = {channel(&Pixel::r), channel(&Pixel::g), channel(&Pixel::b), channel(&Pixel::a)};
    }
  }
  return resampled;
}

/// Pictures too large for any frame's budget, on their way from another thread.
struct BackgroundDecodes {
  struct Job {
    std::future<DecodedPicture> picture;
    uint64_t lastWanted = 0;

    bool ready() const { return picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  };
  std::map<std::pair<uint64_t, uint64_t>, Job> jobs;
};

}  // namespace

PixelSize LevelSize(const Sprite& sprite, int level) {
  const int step = 1 << level;
  return (PixelSize(sprite.size()) + step - 1) / step;
}

std::optional<DecodedPicture> Decoded(const Sprite& sprite, int level, PixelSize size, bool packed) {
  DecodeBudget& budget = Shared<DecodeBudget>();
  // A packed picture never reaches `Take`, so it spends none of the frame's budget.
  if (!packed && budget.Take(sprite.size()))
    return DecodedPicture{Resampled(Reduced(sprite.Pixels(), level), size)};
  if (!packed && sprite.size().x * sprite.size().y <= budget.limit) return std::nullopt;

  auto& jobs = Shared<BackgroundDecodes>().jobs;
  // The level takes the low 8 bits, the width the next 24, the height 31 and `packed` the top one,
  // so different requests get different jobs.
  const auto [job, isNew] =
      jobs.try_emplace({sprite.id(), uint64_t(level) | uint64_t(size.x) << 8 | uint64_t(size.y) << 32 |
                                         uint64_t(packed) << 63});
  if (isNew) {
    job->second.picture = std::async(std::launch::async, [=] {
      DecodedPicture decoded{Resampled(Reduced(sprite.Pixels(), level), size)};
      if (packed) decoded.blocks = Packed(decoded.picture);
      return decoded;
    });
  }
  job->second.lastWanted = Clock::Frame();
  if (!job->second.ready()) return std::nullopt;
  // Taking the job out hands its picture over once; asking again would start a new decode.
  return jobs.extract(job).mapped().picture.get();
}

void ForgetUnwantedDecodes() {
  constexpr uint64_t kFramesKept = 120;
  std::erase_if(Shared<BackgroundDecodes>().jobs, [](const auto& job) {
    // A job still running is kept, since destroying a future from `std::async` waits for its
    // thread and would stall the frame.
    return job.second.lastWanted + kFramesKept < Clock::Frame() && job.second.ready();
  });
}

}  // namespace engine
