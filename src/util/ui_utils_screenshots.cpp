/*
 * Captures the screen and stitches strips of content taller than the screen into one picture.
 * PrintScreenLong plans the strips with SpritTexture and starts a routine that scrolls the
 * content, takes one strip per frame and hands the joined picture to the callback, which therefore
 * runs only after the call has returned. Paste does the copying for shifted and merged pictures
 * alike.
 */
#include <glm/common.hpp>

#include "util/root_host.h"
#include "util/ui_utils.h"

namespace {

using engine::Picture;
using engine::PixelSize;

/// `corner` is where the upper left pixel of `part` goes. What falls outside is dropped.
void Paste(Picture& onto, const Picture& part, PixelSize corner) {
  // Bounds in the pixels of `part`. With both pictures 100 by 100 and a corner of {-10, 5},
  // columns 10 to 99 and rows 0 to 94 land on columns 0 to 89 and rows 5 to 99.
  const PixelSize first = glm::max(-corner, 0), end = glm::min(part.size(), onto.size() - corner);
  for (int y = first.y; y < end.y && first.x < end.x; ++y) {
    std::copy_n(&part.at(first.x, y), end.x - first.x, &onto.at(corner.x + first.x, corner.y + y));
  }
}

Routine CaptureAtEndOfFrame(UIUtils::PictureAction action, Rect area, Vec2 dest) {
  co_yield Wait::EndOfFrame();
  action(UIUtils::PrintScreen(area, dest));
}

Routine CaptureSlices(Ref<SceneObject> content, float y, std::vector<Rect> slices,
                      UIUtils::PictureAction action, UIUtils::Objects hides) {
  const auto placeContent = [&] {
    if (content) content->rect().SetAnchoredPosition({content->rect().anchoredPosition().x, y});
  };
  UIUtils::OnScreenShotHide(hides, false);
  std::vector<Picture> pictures;
  for (const Rect& slice : slices) {
    // The first slice is taken at the starting position; each later one moves on by its own
    // height, as the last can differ from the others.
    if (!pictures.empty()) y += slice.height();
    placeContent();
    co_yield Wait::EndOfFrame();
    placeContent();  // Its scroll view may have pulled it back since.
    pictures.push_back(UIUtils::PrintScreen(slice));
  }
  UIUtils::OnScreenShotHide(hides, true);
  action(UIUtils::JointScreen(std::move(pictures)));
}

}  // namespace

Picture UIUtils::PrintScreen(const Rect& rect, Vec2 dest) {
  Picture read = rect.empty() ? Screen::Capture() : Screen::Capture(rect);
  if (dest == Vec2(0)) return read;
  Picture picture(read.size(), {.a = 255});
  // Up is positive in `dest` but rows count downwards: {10, 20} at two pixels a unit becomes the
  // corner {20, -40}.
  Paste(picture, read, glm::round(Vec2(dest.x, -dest.y) * Screen::PixelsPerUnit()));
  return picture;
}

Routine UIUtils::CameraScreenShot(PictureAction ua, Rect rect) {
  return CaptureAtEndOfFrame(std::move(ua), rect, Vec2(0));
}

void UIUtils::PrintScreenLong(const Ref<SceneObject>& content, float startPosY, float cutHeight,
                              PictureAction ua, Objects hides) {
  // What was hidden before must not appear afterwards.
  std::erase_if(hides, [](const Ref<SceneObject>& object) { return !object || !object->activeSelf(); });
  std::vector<Rect> slices = SpritTexture(content ? content->rect().height() : Screen::Height(), cutHeight);
  RootHost().StartRoutine(
      CaptureSlices(content, startPosY, std::move(slices), std::move(ua), std::move(hides)));
}

std::vector<Rect> UIUtils::SpritTexture(float rectLong, float cutHeight) {
  if (rectLong > Screen::Height() && cutHeight < 1) throw std::invalid_argument("a slice needs a height");
  std::vector<Rect> slices;
  // On a screen 1000 high, 2500 cut by 800 gives 800, 800 and 900. A cut of zero would never end
  // the loop, hence the check above.
  for (; rectLong > Screen::Height(); rectLong -= cutHeight)
    slices.push_back({{0, 0}, {Screen::Width(), cutHeight}});
  slices.push_back({{0, 0}, {Screen::Width(), rectLong}});
  return slices;
}

// The flag goes straight to SetActive, so false hides the objects and true shows them.
void UIUtils::OnScreenShotHide(const Objects& hides, bool isHide) {
  for (const Ref<SceneObject>& object : hides) {
    if (object) object->SetActive(isHide);
  }
}

Picture UIUtils::JointScreen(std::vector<Picture> pictures) {
  std::ranges::reverse(pictures);
  return MergeImage(pictures);
}

Picture UIUtils::MergeImage(const std::vector<Picture>& pictures) {
  PixelSize size(0);
  for (const Picture& picture : pictures)
    size = {std::max(size.x, picture.width()), size.y + picture.height()};
  Picture merged(size);
  int top = size.y;
  // Fills from the bottom up, so the first picture ends lowest; JointScreen reverses the order of
  // capture to suit.
  for (const Picture& picture : pictures) Paste(merged, picture, {0, top -= picture.height()});
  return merged;
}
