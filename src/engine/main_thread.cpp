#include "engine/main_thread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/log.h"
#include "engine/render/window.h"
#include "engine/shared.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<Action> actions;
  std::atomic<bool> asleep = false;
};

}  // namespace

void MainThread::Post(Action action) {
  Queue& queue = Shared<Queue>();
  {
    const std::scoped_lock lock(queue.mutex);
    queue.actions.push_back(std::move(action));
  }
  Wake();
}

void MainThread::Wake() {
  if (Shared<Queue>().asleep) Window::Wake();
}

bool MainThread::AnyPosted() {
  Queue& queue = Shared<Queue>();
  const std::scoped_lock lock(queue.mutex);
  return !queue.actions.empty();
}

// Set before the main thread looks for work: what is posted after that looks finds it asleep, and wakes it.
void MainThread::BeginSleep() { Shared<Queue>().asleep = true; }
void MainThread::EndSleep() { Shared<Queue>().asleep = false; }

void MainThread::RunPosted() {
  Queue& queue = Shared<Queue>();
  std::vector<Action> due;
  {
    const std::scoped_lock lock(queue.mutex);
    due.swap(queue.actions);
  }
  for (const Action& action : due) Guarded("a posted action", action);
}

}  // namespace engine
