// The allocator as the game sets it up, in a program built without the sanitizers, which bring an allocator
// of their own: a second thread allocates, and the program then writes out the allocator's own account of
// its heaps.
#include <memory>
#include <thread>
#include <vector>

#include <malloc.h>

#include "engine/heap_habits.h"

int main() {
  engine::SetHeapHabits();
  std::vector<std::unique_ptr<char[]>> kept;
  std::thread([&] {
    for (int i = 0; i < 100; ++i) kept.push_back(std::make_unique<char[]>(1000));
  }).join();
  return malloc_info(0, stdout) == 0 ? 0 : 1;
}
