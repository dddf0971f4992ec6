/*
 * Moves item objects between `shown_`, keyed by index, and `spare_`, which holds the inactive
 * ones. `ShowThoseInView` works out the range in view from the content's position, retires what
 * left it and binds what entered. It runs in each `LateUpdate`, and at once after `SetItems` and
 * `ScrollTo`.
 */
#include "engine/ui/recycling_list.h"

#include "engine/templates/template.h"
#include "engine/ui/scroll_view.h"

namespace engine {

int RecyclingList::axis() const { return Get<ScrollView>()->vertical ? 1 : 0; }
// At least 1, since it is divided by.
float RecyclingList::pitch() const { return std::max(1.0f, item_->rect().sizeDelta()[axis()] + spacing_); }

void RecyclingList::SetItems(int count, Binder bind) {
  count_ = count;
  bind_ = std::move(bind);
  // Emptying the map makes `ShowThoseInView` bind each visible index again, even one shown before.
  for (const auto& [index, item] : std::exchange(shown_, {})) {
    item->SetActive(false);
    spare_.push_back(item);
  }
  LayoutRect& content = Get<ScrollView>()->content->rect();
  Vec2 size = content.size();
  // No gap follows the last item: 3 items at a pitch of 60, with spacing 10 and margin 5, take
  // 180.
  size[axis()] = std::max(0.0f, float(count) * pitch() - spacing_) + 2 * margin_;
  content.SetSize(size);
  ShowThoseInView();
}

Ref<SceneObject> RecyclingList::ShownItem(int index) const {
  const auto found = shown_.find(index);
  return found == shown_.end() ? nullptr : found->second;
}

void RecyclingList::ScrollTo(int index) {
  const Ref<ScrollView> scroll = Get<ScrollView>();
  const float hidden = (scroll->content->rect().size() - scroll->view().rect().size())[axis()];
  const float share = hidden > 0 ? Clamp01(float(index) * pitch() / hidden) : 0;
  // Turned round for y, where 1 is the top.
  scroll->SetNormalizedPosition(axis(), axis() == 0 ? share : 1 - share);
  ShowThoseInView();
}

void RecyclingList::ShowThoseInView() {
  const Ref<ScrollView> scroll = Get<ScrollView>();
  const Vec2 position = scroll->content->rect().anchoredPosition();
  const float passed = (axis() == 0 ? -position.x : position.y) - margin_;
  // With a pitch of 60, 130 passed and a view of 200, this shows 2 up to but not including 6.
  const int first = std::max(0, static_cast<int>(std::floor(passed / pitch())));
  const int end = std::min(
      count_, static_cast<int>(std::ceil((passed + scroll->view().rect().size()[axis()]) / pitch())));

  // Retiring comes first, so that the loop below can reuse these objects. Copies are made only
  // when none is spare, so there are no more than were once shown together.
  std::erase_if(shown_, [&](const auto& entry) {
    if (entry.first >= first && entry.first < end) return false;
    entry.second->SetActive(false);
    spare_.push_back(entry.second);
    return true;
  });
  for (int index = first; index < end; ++index) {
    if (!shown_.contains(index)) Show(index);
  }
}

void RecyclingList::Show(int index) {
  if (spare_.empty()) spare_.push_back(Instantiate(*item_, Get<ScrollView>()->content));
  const Ref<SceneObject> item = shown_[index] = spare_.back();
  spare_.pop_back();
  item->SetName(std::to_string(index));
  item->rect().SetInsetAndSize(axis() == 0 ? LayoutRect::Edge::Left : LayoutRect::Edge::Top,
                               margin_ + float(index) * pitch(), pitch() - spacing_);
  item->SetActive(true);
  bind_(item, index);
}

}  // namespace engine
