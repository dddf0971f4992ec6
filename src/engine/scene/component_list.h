// The components of one object, in the order in which they were added.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Component;

/// Nearly every object has one component or two, so it holds two in itself and takes memory of its own
/// only for a third: an object takes no block of the heap for its components, and a walk that reads them
/// finds them in the object, without waiting on a second block.
class ComponentList {
 public:
  using Owned = std::unique_ptr<Component>;

  ComponentList() {}
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList();

  Owned* begin() { return data(); }
  Owned* end() { return data() + size_; }
  const Owned* begin() const { return data(); }
  const Owned* end() const { return data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Owned& operator[](size_t index) const { return data()[index]; }

  Owned& emplace_back(Owned component);
  /// Keeps the order of the others.
  void erase(const Owned* place);

 private:
  static constexpr uint32_t kWithin = 2;

  bool within() const { return capacity_ == kWithin; }
  Owned* data() { return within() ? held_ : spilled_; }
  const Owned* data() const { return within() ? held_ : spilled_; }

  // Only the first `size_` are made, where they lie.
  union {
    Owned held_[kWithin];
    Owned* spilled_;
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = kWithin;
};

}  // namespace engine
