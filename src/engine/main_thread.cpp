#include "engine/main_thread.h"

#include <mutex>
#include <vector>

#include "engine/log.h"
#include "engine/shared.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<Action> actions;
};

}  // namespace

void MainThread::Post(Action action) {
  Queue& queue = Shared<Queue>();
  const std::scoped_lock lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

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
