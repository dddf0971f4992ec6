#include "engine/render/damage.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

/// What drawing a rectangle of the damage by itself costs beyond its pixels, its draw calls and its hand-over
/// to the window, in the pixels that the same time would draw: two rectangles that would together cover no
/// more than this beyond what each covers are drawn as one.
constexpr float kPixelsOfARectangle = 64 * 64;
/// Past so many rectangles, a frame draws one around them all.
constexpr size_t kMostRectangles = 8;

/// Adds `area` to the damage, joined with every rectangle that it lies near.
void AddTo(std::vector<Rect>& damage, Rect area) {
  if (area.empty()) return;
  for (size_t i = 0; i < damage.size();) {
    const Rect joined = damage[i].Union(area);
    if (Area(joined) - Area(damage[i]) - Area(area) > kPixelsOfARectangle) {
      ++i;
      continue;
    }
    // The larger rectangle may now lie near one that it passed.
    area = joined;
    damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  damage.push_back(area);
  if (damage.size() <= kMostRectangles) return;
  Rect all;
  for (const Rect& each : damage) all = all.Union(each);
  damage = {all};
}

/// Marks the longest run of `places` that rises, leaving out those that are `SIZE_MAX`.
std::vector<bool> LongestRise(const std::vector<size_t>& places) {
  std::vector<size_t> ends;  // For each length, the member that ends the lowest run of that length.
  std::vector<size_t> before(places.size(), SIZE_MAX);
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i] == SIZE_MAX) continue;
    const auto at = std::ranges::lower_bound(ends, places[i], {}, [&](size_t end) { return places[end]; });
    if (at != ends.begin()) before[i] = *(at - 1);
    if (at == ends.end()) {
      ends.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> rising(places.size(), false);
  for (size_t i = ends.empty() ? SIZE_MAX : ends.back(); i != SIZE_MAX; i = before[i]) rising[i] = true;
  return rising;
}

}  // namespace

std::vector<Rect> Damage(std::span<const DrawList::Piece> before, std::span<const DrawList::Piece> now) {
  std::vector<Rect> damage;
  // Most frames paint what the frame before painted, in its order, and only a few pieces look otherwise:
  // the rest paint the same pixels over the same ones, however often a key comes. Where pieces came or
  // went, as a cell's mark does, those before and after them are the same in both frames all the same,
  // and only those between are matched by their keys.
  const auto inTurn = [&](const DrawList::Piece& old, const DrawList::Piece& piece) {
    if (old.look == piece.look && old.reach == piece.reach) return;
    AddTo(damage, piece.reach);
    AddTo(damage, old.reach);
  };
  const size_t shorter = std::min(before.size(), now.size());
  size_t head = 0, tail = 0;
  for (; head < shorter && before[head].key == now[head].key; ++head) inTurn(before[head], now[head]);
  for (; head + tail < shorter && before.rbegin()[tail].key == now.rbegin()[tail].key; ++tail)
    inTurn(before.rbegin()[tail], now.rbegin()[tail]);
  if (head + tail == before.size() && head + tail == now.size()) return damage;
  const auto was = before.subspan(head, before.size() - head - tail);
  const auto is = now.subspan(head, now.size() - head - tail);
  // A key painted twice in either frame matches nothing.
  std::unordered_map<uint64_t, size_t> at, counted;
  for (size_t i = 0; i < was.size(); ++i) {
    if (const auto [found, isNew] = at.try_emplace(was[i].key, i); !isNew) found->second = SIZE_MAX;
  }
  for (const DrawList::Piece& piece : is) ++counted[piece.key];
  std::vector<size_t> places(is.size(), SIZE_MAX);
  for (size_t i = 0; i < is.size(); ++i) {
    const auto found = at.find(is[i].key);
    if (found == at.end() || found->second == SIZE_MAX || counted[is[i].key] > 1) continue;
    const DrawList::Piece& old = was[found->second];
    if (old.look == is[i].look && old.reach == is[i].reach) places[i] = found->second;
  }
  // What kept its look and its order among the rest paints the same pixels over the same ones.
  const std::vector<bool> kept = LongestRise(places);
  std::vector<bool> keptBefore(was.size(), false);
  for (size_t i = 0; i < is.size(); ++i) {
    if (kept[i]) {
      keptBefore[places[i]] = true;
    } else {
      AddTo(damage, is[i].reach);
    }
  }
  for (size_t i = 0; i < was.size(); ++i) {
    if (!keptBefore[i]) AddTo(damage, was[i].reach);
  }
  return damage;
}

std::vector<Rect> DamageBeneath(std::span<const DrawList::Piece> before, std::span<const DrawList::Piece> now,
                                size_t hider) {
  const DrawList::Piece& over = now[hider];
  const auto same = [&](const DrawList::Piece& piece) { return piece.key == over.key; };
  const auto found = std::ranges::find_if(before, same);
  if (over.hides.empty() || found == before.end() || std::count_if(found, before.end(), same) > 1 ||
      std::ranges::count_if(now, same) > 1)
    return Damage(before, now);
  const size_t at = size_t(found - before.begin());
  if (!Damage(before.subspan(at), now.subspan(hider)).empty()) return Damage(before, now);
  // Beside it, and above and below it as wide as the damage, so that the largest part stays whole.
  std::vector<Rect> damage;
  for (const Rect& area : Damage(before.first(at), now.first(hider))) {
    const Rect hidden = area.Intersection(over.hides);
    if (hidden.empty()) {
      damage.push_back(area);
      continue;
    }
    for (const Rect& rest :
         {Rect{area.min, {area.max.x, hidden.min.y}}, Rect{{area.min.x, hidden.max.y}, area.max},
          Rect{{area.min.x, hidden.min.y}, {hidden.min.x, hidden.max.y}},
          Rect{{hidden.max.x, hidden.min.y}, {area.max.x, hidden.max.y}}}) {
      if (!rest.empty()) damage.push_back(rest);
    }
  }
  return damage;
}

uint64_t HashOf(std::span<const DrawList::Piece> pieces) {
  uint64_t hash = 0;
  const auto add = [&](uint64_t word) { hash = (hash ^ word) * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019; };
  for (const DrawList::Piece& piece : pieces) {
    add(piece.key);
    add(piece.look);
    for (const float edge : {piece.reach.min.x, piece.reach.min.y, piece.reach.max.x, piece.reach.max.y})
      add(std::bit_cast<uint32_t>(edge));
  }
  return hash;
}

}  // namespace engine
