#include "engine/render/texture_cache.h"

#include <algorithm>

namespace engine {
namespace {

// A page is held in full by the driver however little of it is used, so pages are kept small: four
// times as many 512-texel pages hold what three large ones did, while a screen's glyphs still fit on one.
constexpr int kPageSide = 512;
constexpr size_t kMostPages = 12;
constexpr double kUnsharedTexelBudget = 2 << 20;

/// Repeats the outermost pixels once all round, so that filtering never reaches a neighbour on the page.
Picture Extruded(const Picture& picture) {
  Picture wider(picture.size() + 2);
  for (int y = 0; y < wider.height() && !picture.empty(); ++y) {
    const Pixel* row = &picture.at(0, std::clamp(y - 1, 0, picture.height() - 1));
    wider.at(0, y) = row[0];
    std::copy_n(row, picture.width(), &wider.at(1, y));
    wider.at(picture.width() + 1, y) = row[picture.width() - 1];
  }
  return wider;
}

}  // namespace

const TextureRegion* TextureCache::Find(const Key& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  found->second.lastUse = frame_;
  return &found->second.region;
}

const TextureRegion& TextureCache::Insert(const Key& key, Picture picture, Vec2 offset) {
  const bool shared = std::max(picture.width(), picture.height()) <= kLargestShared;
  TextureRegion region{.uvSize = {1, 1}, .size = picture.size(), .offset = offset};
  PixelSize corner(0);
  if (shared) {
    picture = Extruded(picture);
    Shelf& shelf = ShelfFor(picture.size());
    corner = {std::exchange(shelf.used, shelf.used + picture.width()), shelf.top};
    region.texture = shelf.texture;
    region.uvTopLeft = Vec2(corner + 1) / float{kPageSide};
    region.uvSize = region.size / float{kPageSide};
  } else {
    region.texture = CreateTexture(picture.size());
    unsharedTexels_ += region.size.x * region.size.y;
  }
  changes_.push_back({TextureChange::Kind::Write, region.texture, corner, std::move(picture)});
  return entries_.insert_or_assign(key, Entry{region, shared, frame_}).first->second.region;
}

TextureCache::Shelf& TextureCache::ShelfFor(PixelSize size) {
  const int height = (size.y + 7) / 8 * 8;
  for (Shelf& shelf : shelves_) {
    if (shelf.height == height && shelf.used + size.x <= kPageSide) return shelf;
  }
  int top = shelves_.empty() ? kPageSide : shelves_.back().top + shelves_.back().height;
  if (top + height > kPageSide) {
    pages_.push_back(CreateTexture(PixelSize(kPageSide)));
    top = 0;
  }
  return shelves_.emplace_back(Shelf{pages_.back(), top, height, 0});
}

int TextureCache::CreateTexture(PixelSize size) {
  changes_.push_back({TextureChange::Kind::Create, nextTexture_, size});
  return nextTexture_++;
}

void TextureCache::ReleasePages() {
  for (const int page : pages_) changes_.push_back({TextureChange::Kind::Release, page});
  pages_.clear();
  shelves_.clear();
  std::erase_if(entries_, [](const auto& entry) { return entry.second.shared; });
}

void TextureCache::Trim() {
  if (pages_.size() > kMostPages) ReleasePages();
  while (unsharedTexels_ > kUnsharedTexelBudget) {
    const auto oldest = std::ranges::min_element(
        entries_, {}, [](const auto& entry) { return std::pair(entry.second.shared, entry.second.lastUse); });
    const Entry& entry = oldest->second;
    if (entry.shared || entry.lastUse == frame_) break;
    unsharedTexels_ -= entry.region.size.x * entry.region.size.y;
    changes_.push_back({TextureChange::Kind::Release, entry.region.texture});
    entries_.erase(oldest);
  }
  ++frame_;
}

}  // namespace engine
