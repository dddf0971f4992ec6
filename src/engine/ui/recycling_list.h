// A long list of equal items that keeps objects only for those in view. It sits beside a `ScrollView`,
// whose content is anchored at the top (or the left) with its pivot there.
#pragma once

#include <map>

#include "engine/scene/component.h"

namespace engine {

class RecyclingList : public Component {
 public:
  /// Fills an item object for an index. The object may have shown another index before.
  using Binder = Callback<Ref<SceneObject>, int>;

  /// Sets how many items there are, and binds all in view anew.
  void SetItems(int count, Binder bind);
  int count() const { return count_; }
  /// Empty while that item is out of view.
  Ref<SceneObject> ShownItem(int index) const;
  /// Puts that item at the start of the view, as far as the ends allow.
  void ScrollTo(int index);

 protected:
  void LateUpdate() override { ShowThoseInView(); }
  double NextWork() const override { return INFINITY; }  // Its view moves only in a frame.

 private:
  int axis() const;
  float pitch() const;
  void ShowThoseInView();
  void Show(int index);

  Ref<SceneObject> item_;  ///< The hidden object that items are copies of.
  float spacing_ = 0;
  float margin_ = 0;  ///< Before the first item and after the last.

  int count_ = 0;
  Binder bind_;
  std::map<int, Ref<SceneObject>> shown_;
  std::vector<Ref<SceneObject>> spare_;

  TEMPLATE_FIELDS(RecyclingList, Component, item_, spacing_, margin_)
};

}  // namespace engine
