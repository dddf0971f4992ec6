/*
 * Each tracked object borrows a slot and remembers its generation; raising the generation kills
 * all copies of its lifeline at once.
 */
#include "engine/ref.h"

#include <string>
#include <vector>

#include <boost/core/demangle.hpp>

namespace engine {
namespace {

// A lifeline is alive while its slot still holds its generation. Slot 0 never matches: the empty lifeline.
struct Slots {
  std::vector<uint32_t> generations{1};
  std::vector<uint32_t> free;
};

Slots& TheSlots() {
  static Slots slots;
  return slots;
}

std::string PointeeName(const std::type_info& pointer) {
  // The name is that of a pointer type, such as `Foo*`, so its last character is dropped.
  std::string name = boost::core::demangle(pointer.name());
  name.pop_back();
  return name;
}

}  // namespace

DeadReference::DeadReference(const std::type_info& type)
    : std::logic_error("use of a missing or destroyed " + PointeeName(type)) {}

bool Lifeline::alive() const { return TheSlots().generations[slot_] == generation_; }

Tracked::Tracked() {
  Slots& slots = TheSlots();
  if (slots.free.empty()) {
    slots.free.push_back(static_cast<uint32_t>(slots.generations.size()));
    slots.generations.push_back(1);
  }
  lifeline_.slot_ = slots.free.back();
  lifeline_.generation_ = slots.generations[lifeline_.slot_];
  slots.free.pop_back();
}

void Tracked::Expire() {
  // A second call must do nothing, or the slot would be freed twice and shared by two objects.
  // After slot 5 goes from generation 1 to 2, its next owner holds 5/2 and old handles with 5/1
  // stay dead.
  if (!alive()) return;
  ++TheSlots().generations[lifeline_.slot_];
  TheSlots().free.push_back(lifeline_.slot_);
}

}  // namespace engine
