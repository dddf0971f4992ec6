#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kPageSide = TextureCache::kPageSide;
constexpr size_t kMostPages = 12;
constexpr double kUnsharedTexelBudget = 2 << 20;
// A large picture that no frame has drawn for so long belongs to a screen no longer shown, such as the start
// page's under the hub: a software driver keeps it written in the process, 2 MiB for a picture that fills
// the window. A screen that comes back sooner finds its pictures; one that comes back later has them
// decoded again, as when it was first shown.
constexpr double kUnseenSeconds = 10;
// A large picture drawn at another size or level in the last frame than before goes once the size it had
// has not been drawn for a second: a picture that moves between sizes keeps both meanwhile.
constexpr double kReplacedSeconds = 1;
// A large picture between pixels may move in every frame, as the carousel's cards do, and the driver
// samples a block's texel at some four times the cost of a plain one; held still for so long, it is taken
// to rest, and held in blocks. A player reads a card for a moment before turning the page on: a shorter
// rest would pack it again between two turns, decoding and packing it (some 20 ms on the thread that
// decodes) for nothing, and have the next turn's first frames draw from the blocks.
constexpr double kRestSeconds = 5;

// Screen after screen leaves its glyphs and small pictures on the pages, in among those of the screen
// shown. Once nothing new has come for a second, and what is drawn would fit on fewer pages, the pages that
// hold most of it stay and what lies on the others moves onto them, a quarter page each frame; those go when
// nothing drawn is left on them. Where it would not fit there, all that is drawn moves to fresh pages.
constexpr double kSettledSeconds = 1;
constexpr size_t kPagesWorthMoving = 1;
constexpr int kMovedTexelsInAFrame = kPageSide * kPageSide / 4;
constexpr uint64_t kMostFramesMoving = 120;
// Pictures of all shapes leave gaps between them, so a page holds less than its area.
constexpr double kPageFill = 0.8;
// A software driver writes every row of a page, however few of them hold pictures. What is drawn that moves
// to a fresh page takes one of half the rows where it fills no more than this share of them, which leaves
// room for what comes over the screen: the board's fill some 0.47 of a half page, the hub's more than a half
// page holds, and the menu's glyphs then go beside them. Half a page keeps both sides powers of two, so
// each texel's coordinates stay exact; the driver still samples some texels of it a step or two in 255
// otherwise than those of a whole page.
constexpr int kHalfPageRows = kPageSide / 2;
constexpr double kHalfPageShare = 0.6;

int Area(const TextureRegion& region) { return int(region.size.x + 2) * int(region.size.y + 2); }

double Total(const std::unordered_map<int, double>& drawn) {
  double all = 0;
  for (const auto& [texture, texels] : drawn) all += texels;
  return all;
}

bool AllOpaque(const Picture& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    const Pixel* row = &picture.at(0, y);
    for (int x = x0; x < x1; ++x) {
      if (row[x].a != 255) return false;
    }
  }
  return true;
}

/// Moves each side of a rectangle of opaque texels out for as long as the line beyond it is opaque.
Rect Grown(const Picture& picture, int left, int top, int right, int bottom) {
  const int width = picture.width(), height = picture.height();
  for (bool grew = true; grew;) {
    grew = false;
    if (left > 0 && AllOpaque(picture, left - 1, top, left, bottom)) --left, grew = true;
    if (right < width && AllOpaque(picture, right, top, right + 1, bottom)) ++right, grew = true;
    if (top > 0 && AllOpaque(picture, left, top - 1, right, top)) --top, grew = true;
    if (bottom < height && AllOpaque(picture, left, bottom, right, bottom + 1)) ++bottom, grew = true;
  }
  return {{float(left), float(top)}, {float(right), float(bottom)}};
}

/// A rectangle of opaque texels, large where the picture is opaque but near its edges: first the middle
/// that lies as far in from every edge as the farthest texel that is not opaque lies from its nearest one,
/// then each side moved out for as long as the line beyond it is opaque.
Rect OpaqueMiddle(const Picture& picture) {
  const int width = picture.width(), height = picture.height();
  int from = 0;
  for (int y = 0; y < height; ++y) {
    const Pixel* row = &picture.at(0, y);
    const int rowFrom = std::min(y + 1, height - y);
    for (int x = 0; x < width; ++x) {
      if (row[x].a != 255) from = std::max(from, std::min({rowFrom, x + 1, width - x}));
    }
  }
  if (2 * from >= std::min(width, height)) return {};
  return Grown(picture, from, from, width - from, height - from);
}

/// Texels are sought in cells of so many a side, all of whose texels are opaque, then grown to whole texels.
constexpr int kOpaqueCell = 8;

/// Beside `middle`, the rectangle of opaque texels that holds the most of them outside it, as the wide part
/// of an arch below its round top, whose middle is narrow: the largest such rectangle of cells that are all
/// opaque (each row of cells in turn the foot of a histogram of the opaque cells above it), then grown as the
/// middle is. Empty where none adds a cell.
Rect OpaqueBeside(const Picture& picture, const Rect& middle) {
  if (middle.empty()) return {};
  const int columns = picture.width() / kOpaqueCell, rows = picture.height() / kOpaqueCell;
  std::vector<int> heights(size_t(columns) + 1, 0);
  std::vector<int> open;
  const auto area = [](const Rect& rect) { return rect.empty() ? 0 : int(rect.width() * rect.height()); };
  Rect best;
  int most = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int x = column * kOpaqueCell, y = row * kOpaqueCell;
      heights[column] = AllOpaque(picture, x, y, x + kOpaqueCell, y + kOpaqueCell) ? heights[column] + 1 : 0;
    }
    // Every rectangle of opaque cells that reaches down to this row, as wide as its height allows.
    open.clear();
    for (int column = 0; column <= columns; ++column) {
      while (!open.empty() && heights[open.back()] >= heights[column]) {
        const int tall = heights[open.back()];
        open.pop_back();
        const int from = open.empty() ? 0 : open.back() + 1;
        const Rect found{Vec2(float(from), float(row + 1 - tall)) * float(kOpaqueCell),
                         Vec2(float(column), float(row + 1)) * float(kOpaqueCell)};
        const int added = area(found) - area(found.Intersection(middle));
        if (tall > 0 && added > most) most = added, best = found;
      }
      open.push_back(column);
    }
  }
  if (best.empty()) return {};
  return Grown(picture, int(best.min.x), int(best.min.y), int(best.max.x), int(best.max.y));
}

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
  Entry& entry = found->second;
  entry.drawnAt = now_;
  const bool firstThisFrame = std::exchange(entry.lastUse, frame_) != frame_;
  if (firstThisFrame && entry.shared && Retiring(entry.region.texture) &&
      movedTexels_ + Area(entry.region) <= kMovedTexelsInAFrame) {
    movedTexels_ += Area(entry.region);
    moving_[key] = entry.region.content;
    return nullptr;
  }
  return &entry.region;
}

const TextureRegion* TextureCache::FindStored(const Key& key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second.region;
}

const TextureRegion* TextureCache::FindStandIn(const Key& key) const {
  const Entry* latest = nullptr;
  for (const auto& [other, entry] : entries_) {
    if (!entry.shared && other.source == key.source && other.id == key.id &&
        (!latest || entry.lastUse > latest->lastUse))
      latest = &entry;
  }
  return latest ? &latest->region : nullptr;
}

const TextureRegion& TextureCache::Insert(const Key& key, Picture picture, Vec2 offset,
                                          PictureBlocks blocks) {
  const bool shared = std::max(picture.width(), picture.height()) <= kLargestShared;
  TextureRegion region{.uvSize = {1, 1}, .size = picture.size(), .offset = offset};
  // Made again from the same source, the same key holds the same pixels.
  const auto moved = moving_.find(key);
  region.content = moved != moving_.end() ? moved->second : nextContent_++;
  if (moved == moving_.end()) halfSpilled_ = false;
  PixelSize corner(0);
  if (shared) {
    lastSharedInsert_ = now_;
    moved_ = false;
    picture = Extruded(picture);
    Page* page = nullptr;
    std::optional<PixelSize> place;
    for (Page& candidate : pages_) {
      if ((place = Place(candidate, picture.size()))) {
        page = &candidate;
        break;
      }
    }
    if (!place) {
      // Only the first fresh page of a move may be half a page: what did not fit on it takes a whole one.
      const int height = std::exchange(freshHeight_, kPageSide);
      halfSpilled_ = halfSpilled_ || (moving() && height == kPageSide && halfMove_);
      page = &pages_.emplace_back(
          Page{CreateTexture(PixelSize(kPageSide, height)), height, {{0, 0, kPageSide}}});
      place = Place(*page, picture.size());
    }
    corner = *place;
    region.texture = page->texture;
    const Vec2 pageSize(kPageSide, page->height);
    region.uvTopLeft = Vec2(corner + 1) / pageSize;
    region.uvSize = region.size / pageSize;
  } else {
    region.texture = blocks.bytes.empty() ? CreateTexture(picture.size()) : nextTexture_++;
    region.opaque = OpaqueMiddle(picture);
    region.opaqueBeside = OpaqueBeside(picture, region.opaque);
    unsharedTexels_ += region.size.x * region.size.y;
  }
  if (!shared && !blocks.bytes.empty()) {
    changes_.push_back({TextureChange::Kind::Packed, region.texture, picture.size(), {}, std::move(blocks)});
  } else {
    changes_.push_back({TextureChange::Kind::Write, region.texture, corner, std::move(picture)});
  }
  const auto [entry, isNew] = entries_.insert_or_assign(key, Entry{region, shared, frame_, now_});
  regionChanges_ += !isNew;
  if (!shared && isNew) unshared_.push_back(key);
  return entry->second.region;
}

bool TextureCache::Rests(uint64_t id, uint64_t place) {
  const auto [found, isNew] = still_.try_emplace(id, Still{place, now_, frame_});
  Still& still = found->second;
  if (!isNew && still.place != place) still = {place, now_, frame_};
  still.askedAt = frame_;
  return now_ >= still.since + kRestSeconds;
}

double TextureCache::RestDue(uint64_t id, const Still& still,
                             const std::unordered_set<uint64_t>& drawnPictures) const {
  if (still.told || !drawnPictures.contains(id)) return std::numeric_limits<double>::infinity();
  return still.since + kRestSeconds;
}

std::optional<PixelSize> TextureCache::Place(Page& page, PixelSize size) {
  std::vector<Span>& skyline = page.skyline;
  size_t best = skyline.size();
  int bestTop = page.height;
  for (size_t first = 0; first < skyline.size() && skyline[first].x + size.x <= kPageSide; ++first) {
    int top = 0;
    for (size_t i = first; i < skyline.size() && skyline[i].x < skyline[first].x + size.x; ++i) {
      top = std::max(top, skyline[i].bottom);
    }
    if (top + size.y <= page.height && top < bestTop) best = first, bestTop = top;
  }
  if (best == skyline.size()) return std::nullopt;

  const Span placed{skyline[best].x, bestTop + size.y, size.x};
  auto next = skyline.insert(skyline.begin() + static_cast<std::ptrdiff_t>(best), placed) + 1;
  // The spans now under the picture shrink or go.
  while (next != skyline.end() && next->x < placed.x + placed.width) {
    const int covered = placed.x + placed.width - next->x;
    if (covered < next->width) {
      next->x += covered, next->width -= covered;
      break;
    }
    next = skyline.erase(next);
  }
  for (size_t i = 1; i < skyline.size(); ++i) {
    if (skyline[i - 1].bottom == skyline[i].bottom) {
      skyline[i - 1].width += skyline[i].width;
      skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  return PixelSize(placed.x, bestTop);
}

int TextureCache::CreateTexture(PixelSize size) {
  changes_.push_back({TextureChange::Kind::Create, nextTexture_, size});
  return nextTexture_++;
}

void TextureCache::ReleasePages() {
  for (const Page& page : pages_) changes_.push_back({TextureChange::Kind::Release, page.texture});
  for (const Page& page : retiring_) changes_.push_back({TextureChange::Kind::Release, page.texture});
  pages_.clear();
  retiring_.clear();
  std::erase_if(entries_, [](const auto& entry) { return entry.second.shared; });
  ++regionChanges_;
}

std::unordered_map<int, double> TextureCache::DrawnTexels() const {
  std::unordered_map<int, double> drawn;
  for (const auto& [key, entry] : entries_) {
    if (entry.shared && entry.lastUse == frame_) drawn[entry.region.texture] += Area(entry.region);
  }
  return drawn;
}

size_t TextureCache::PagesNeeded(const std::unordered_map<int, double>& drawn) {
  double all = 0;
  for (const auto& [texture, texels] : drawn) all += texels;
  return static_cast<size_t>(std::ceil(all / (kPageSide * kPageSide * kPageFill)));
}

bool TextureCache::PagesWasted() const {
  // What has moved moves again once something new comes, or where what came over it, as a popup, has gone
  // and left it on one whole page, of which it would take little of half.
  if (moved_) return pages_.size() == 1 && WantsHalfPage(DrawnTexels());
  const std::unordered_map<int, double> drawn = DrawnTexels();
  if (Total(drawn) == stayedWith_) return false;
  if (pages_.size() >= kPagesWorthMoving + 1 && pages_.size() >= PagesNeeded(drawn) + kPagesWorthMoving)
    return true;
  return WantsHalfPage(drawn);
}

bool TextureCache::WantsHalfPage(const std::unordered_map<int, double>& drawn) const {
  if (halfSpilled_ || pages_.empty() ||
      std::ranges::any_of(pages_, [](const Page& page) { return page.height < kPageSide; }))
    return false;
  const double all = Total(drawn);
  if (all <= 0 || all > double(kPageSide) * kHalfPageRows * kHalfPageShare) return false;
  // The page that holds the most of what is drawn would stay: it goes only where it holds more of that than
  // of what other screens drew, which a screen beneath this one, as the hub beneath its menu, comes back to.
  const auto most = std::ranges::max_element(drawn, {}, [](const auto& texture) { return texture.second; });
  double held = 0;
  for (const auto& [key, entry] : entries_) {
    if (entry.shared && entry.region.texture == most->first) held += Area(entry.region);
  }
  return most->second * 2 >= held;
}

void TextureCache::RetireSparsePages() {
  // A screen that comes back, as the hub from beneath a menu, finds its pictures where they were when the
  // pages that hold them stay: moving them would make each again, and a page to hold them.
  std::unordered_map<int, double> drawn = DrawnTexels();
  std::ranges::sort(pages_, [&](const Page& a, const Page& b) {
    return std::pair(drawn[a.texture], -a.texture) > std::pair(drawn[b.texture], -b.texture);
  });
  // What takes little of half a page moves onto a fresh one, where the page that it would stay on holds
  // mostly what it draws.
  const bool half = WantsHalfPage(drawn);
  size_t kept = spillOver_ || half ? 0 : PagesNeeded(drawn);
  // What moves goes onto the pages kept only where it fits there, in the gaps of their skylines too: it is
  // placed on copies of them, the tallest first. Else all moves, and the pages kept go as well, which a
  // screen beneath, as the hub beneath its menu, would find emptied.
  if (kept > 0) {
    const auto onKept = [&](int texture) {
      return std::any_of(pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(kept),
                         [&](const Page& page) { return page.texture == texture; });
    };
    std::vector<PixelSize> moving;
    for (const auto& [key, entry] : entries_) {
      if (entry.shared && entry.lastUse == frame_ && !onKept(entry.region.texture))
        moving.push_back(PixelSize(entry.region.size) + 2);
    }
    std::ranges::sort(moving,
                      [](PixelSize a, PixelSize b) { return std::pair(a.y, a.x) > std::pair(b.y, b.x); });
    std::vector<Page> trial(pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(kept));
    for (const PixelSize& size : moving) {
      if (std::ranges::none_of(trial, [&](Page& page) { return Place(page, size).has_value(); })) {
        kept = 0;
        break;
      }
    }
    // Moving all would spare a page at most, and let go of what the screen beneath drew: what is drawn stays
    // where it is for as long as it is what is drawn.
    if (kept == 0 && pages_.size() < PagesNeeded(drawn) + 2) {
      stayedWith_ = Total(drawn);
      return;
    }
  }
  ontoKept_ = kept > 0;
  // All that is drawn moves to fresh pages, the first of them half a page where it wants one.
  halfMove_ = half;
  freshHeight_ = halfMove_ ? kHalfPageRows : kPageSide;
  retiring_.assign(pages_.begin() + static_cast<std::ptrdiff_t>(kept), pages_.end());
  pages_.resize(kept);
}

void TextureCache::FinishMove() {
  const std::unordered_map<int, double> drawn = DrawnTexels();
  const auto holdsDrawn = [&](const Page& page) { return drawn.contains(page.texture); };
  const bool stillDrawn = std::ranges::any_of(retiring_, holdsDrawn);
  if (stillDrawn && frame_ < moveStart_ + kMostFramesMoving) return;
  // What will not move keeps its page, where nothing new goes; the pages that it left go.
  for (Page& page : retiring_) {
    if (holdsDrawn(page)) page.skyline = {{0, page.height, kPageSide}}, pages_.insert(pages_.begin(), page);
  }
  std::erase_if(retiring_, holdsDrawn);
  for (const Page& page : retiring_) changes_.push_back({TextureChange::Kind::Release, page.texture});
  std::erase_if(entries_, [&](const auto& entry) {
    return entry.second.shared && Retiring(entry.second.region.texture);
  });
  retiring_.clear();
  freshHeight_ = kPageSide;
  // What moved onto the pages kept, or onto half a fresh page, and did not fit there took a fresh page: the
  // next move takes all to fresh whole ones.
  spillOver_ = (ontoKept_ || std::exchange(halfMove_, false)) && !stillDrawn && PagesWasted();
  moved_ = !spillOver_;
  ++regionChanges_;
}

std::unordered_set<uint64_t> TextureCache::DrawnPictures() const {
  std::unordered_set<uint64_t> drawn;
  for (const Key& key : unshared_) {
    if (entries_.at(key).lastUse == frame_) drawn.insert(key.id);
  }
  return drawn;
}

double TextureCache::Unneeded(const Key& key, const Entry& entry,
                              const std::unordered_set<uint64_t>& drawnPictures) const {
  if (entry.shared || entry.lastUse == frame_) return std::numeric_limits<double>::infinity();
  return entry.drawnAt + (drawnPictures.contains(key.id) ? kReplacedSeconds : kUnseenSeconds);
}

double TextureCache::NextTrim() const {
  if (!retiring_.empty()) return now_;
  double next = PagesWasted() ? lastSharedInsert_ + kSettledSeconds : std::numeric_limits<double>::infinity();
  const std::unordered_set<uint64_t> drawnPictures = DrawnPictures();
  for (const Key& key : unshared_) next = std::min(next, Unneeded(key, entries_.at(key), drawnPictures));
  for (const auto& [id, still] : still_) next = std::min(next, RestDue(id, still, drawnPictures));
  return next;
}

void TextureCache::ReleaseUnshared(const Key& key) {
  const TextureRegion& region = entries_.at(key).region;
  unsharedTexels_ -= region.size.x * region.size.y;
  changes_.push_back({TextureChange::Kind::Release, region.texture});
  ++regionChanges_;
  entries_.erase(key);
  std::erase(unshared_, key);
}

void TextureCache::Trim(double now) {
  now_ = now;
  movedTexels_ = 0;
  moving_.clear();
  if (pages_.size() + retiring_.size() > kMostPages) {
    ReleasePages();
  } else if (!retiring_.empty()) {
    FinishMove();
  } else if (now_ >= lastSharedInsert_ + kSettledSeconds && PagesWasted()) {
    RetireSparsePages();
    moveStart_ = frame_;
    ++regionChanges_;
  }
  const auto lastUse = [&](const Key& key) { return entries_.at(key).lastUse; };
  while (unsharedTexels_ > kUnsharedTexelBudget && !unshared_.empty()) {
    const Key oldest = *std::ranges::min_element(unshared_, {}, lastUse);
    if (lastUse(oldest) == frame_) break;
    ReleaseUnshared(oldest);
  }
  // Drawn in the last frame, a picture is on screen however long that screen has stood still.
  const std::unordered_set<uint64_t> drawnPictures = DrawnPictures();
  std::vector<Key> unneeded;
  for (const Key& key : unshared_) {
    if (Unneeded(key, entries_.at(key), drawnPictures) <= now_) unneeded.push_back(key);
  }
  for (const Key& key : unneeded) ReleaseUnshared(key);
  // A picture come to rest on a still screen is painted again, this once, as it is held at rest.
  for (auto& [id, still] : still_) {
    if (RestDue(id, still, drawnPictures) > now_) continue;
    still.told = true;
    ++regionChanges_;
  }
  // One no longer asked about and held nowhere starts afresh when it comes back.
  std::erase_if(still_, [&](const auto& still) {
    return still.second.askedAt != frame_ &&
           std::ranges::none_of(unshared_, [&](const Key& key) { return key.id == still.first; });
  });
  ++frame_;
}

}  // namespace engine
