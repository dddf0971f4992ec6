/*
 * Other threads queue actions under a mutex, and the main thread takes them out in batches. Before
 * sleeping it raises `asleep` and then looks for work, while a poster queues first and reads
 * `asleep` after: whichever comes second sees the other, so no action is slept through.
 */
#include "engine/main_thread.h"

#include <atomic>
#include <condition_variable>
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
  /// What `Sleep` waits on, and whether a wake came since the sleep began.
  std::condition_variable wakeup;
  bool woken = false;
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
  Queue& queue = Shared<Queue>();
  // Read without the lock, so posting to a main thread that is awake costs no wake.
  if (!queue.asleep) return;
  Window::Wake();
  {
    const std::scoped_lock lock(queue.mutex);
    // Set under the lock, or it could fall between the sleeper's check and its wait, and the
    // notification would be lost.
    queue.woken = true;
  }
  queue.wakeup.notify_one();
}

bool MainThread::AnyPosted() {
  Queue& queue = Shared<Queue>();
  const std::scoped_lock lock(queue.mutex);
  return !queue.actions.empty();
}

// Set before the main thread looks for work: what is posted after that looks finds it asleep, and wakes it.
void MainThread::BeginSleep() {
  Queue& queue = Shared<Queue>();
  const std::scoped_lock lock(queue.mutex);
  queue.woken = false;
  queue.asleep = true;
}

void MainThread::EndSleep() { Shared<Queue>().asleep = false; }

bool MainThread::Woken() {
  Queue& queue = Shared<Queue>();
  const std::scoped_lock lock(queue.mutex);
  return queue.woken;
}

void MainThread::Sleep(double seconds) {
  constexpr double kLongest = 3600;
  Queue& queue = Shared<Queue>();
  std::unique_lock lock(queue.mutex);
  const auto woken = [&] { return queue.woken || !queue.actions.empty(); };
  // From 3600 seconds up, infinity included, there is no timeout: a huge duration would overflow
  // the clock's ticks. Zero or less returns at once.
  if (seconds >= kLongest) return queue.wakeup.wait(lock, woken);
  if (seconds > 0) queue.wakeup.wait_for(lock, std::chrono::duration<double>(seconds), woken);
}

void MainThread::RunPosted() {
  Queue& queue = Shared<Queue>();
  std::vector<Action> due;
  {
    const std::scoped_lock lock(queue.mutex);
    // Taken out first so that actions run unlocked: one that posts would otherwise deadlock, and
    // what it posts waits for the next call.
    due.swap(queue.actions);
  }
  for (const Action& action : due) Guarded("a posted action", action);
}

}  // namespace engine
