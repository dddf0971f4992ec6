/*
 * Grows and shrinks a list of owned components, which moves from its in-object slots to a heap
 * block when a third is added and stays there however many are erased.
 */
#include "engine/scene/component_list.h"

#include <new>
#include <utility>

#include "engine/scene/component.h"

namespace engine {

ComponentList::~ComponentList() {
  std::destroy(begin(), end());
  if (!within()) std::allocator<Owned>().deallocate(spilled_, capacity_);
}

ComponentList::Owned& ComponentList::emplace_back(Owned component) {
  if (size_ == capacity_) {
    const uint32_t capacity = capacity_ * 2;
    Owned* const spilled = std::allocator<Owned>().allocate(capacity);
    std::uninitialized_move(begin(), end(), spilled);
    std::destroy(begin(), end());
    // Must come before `spilled_` is overwritten, as `within()` still has to answer for the old
    // capacity.
    if (!within()) std::allocator<Owned>().deallocate(spilled_, capacity_);
    spilled_ = spilled;
    capacity_ = capacity;
  }
  return *std::construct_at(data() + size_++, std::move(component));
}

void ComponentList::erase(const Owned* place) {
  Owned* const at = data() + (place - data());
  std::move(at + 1, end(), at);
  std::destroy_at(end() - 1);
  --size_;
}

}  // namespace engine
