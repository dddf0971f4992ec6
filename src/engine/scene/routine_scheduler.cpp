/*
 * Runs coroutines as tasks, each a stack of nested routines tied to a host component. Start runs
 * one to its first wait; the two resume passes then step those whose wait is over, until the
 * innermost routine waits again. A task that finishes, fails, is stopped or loses its host or an
 * owner no longer runs, but its memory stays until it is swept and no handle holds it locked.
 */
#include "engine/scene/routine_scheduler.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene/component.h"

namespace engine {

// Sixty sixtieths of a second must count as one, however they were rounded.
constexpr double kRounding = 1e-6;

/// A started routine with those nested in it, innermost last.
struct RoutineTask {
  Ref<Component> host;
  // The host's epoch at the start. Once the host's own differs, the task is over, so a host can
  // end its routines without having to find them.
  uint32_t hostEpoch = 0;
  std::vector<Routine> stack;
  bool stopped = false;
  Wait wait;
  uint64_t waitFrame = 0;
  double deadline = 0;

  bool running() const {
    if (stopped || stack.empty() || !host || host->routineEpoch() != hostEpoch) return false;
    // One dead owner at any depth ends the whole task, as the outer routines could not go on
    // without the inner.
    return std::ranges::all_of(stack, [](const Routine& routine) {
      const std::optional<Lifeline>& owner = routine.frame().promise().owner;
      return !owner || owner->alive();
    });
  }

  void BeginWait(Wait next) {
    wait = std::move(next);
    waitFrame = Clock::Frame();
    if (wait.kind == Wait::Kind::Seconds) deadline = Clock::GameTime() + wait.seconds;
    if (wait.kind == Wait::Kind::RealSeconds) deadline = Clock::RealTime() + wait.seconds;
    if (wait.kind == Wait::Kind::FixedStep) {
      // The first step boundary after now: if a step were 0.02, game time 0.05 would give
      // floor(2.5) + 1 = 3 and so 0.06.
      deadline = (std::floor((Clock::GameTime() + kRounding) / Clock::kFixedStepSeconds) + 1) *
                 Clock::kFixedStepSeconds;
    }
  }

  bool WaitIsOver() const {
    if (wait.kind == Wait::Kind::EndOfFrame) return true;
    // Even zero seconds or a condition already true holds the routine until a later frame.
    if (waitFrame == Clock::Frame()) return false;
    switch (wait.kind) {
      case Wait::Kind::Seconds:
      case Wait::Kind::FixedStep:
        return Clock::GameTime() + kRounding >= deadline;
      case Wait::Kind::RealSeconds:
        return Clock::RealTime() + kRounding >= deadline;
      case Wait::Kind::Until:
      case Wait::Kind::UntilWoken:
        return wait.condition();
      default:
        return true;
    }
  }

  double NextWork() const {
    if (!running()) return INFINITY;
    switch (wait.kind) {
      case Wait::Kind::Seconds:
      case Wait::Kind::FixedStep:
        // Allows the same rounding as WaitIsOver, so that the time reported is one at which the
        // wait does end.
        return Clock::RealTimeAt(deadline - kRounding);
      case Wait::Kind::RealSeconds:
        return deadline - kRounding;
      case Wait::Kind::UntilWoken:
        return wait.condition() ? 0 : INFINITY;
      default:
        return 0;
    }
  }

  void RunToNextWait() {
    while (running()) {
      const Routine::Frame frame = stack.back().frame();
      frame.resume();
      Routine::Promise& promise = frame.promise();
      // Must come before the test for done: a routine that threw is done as well, and popping it
      // would destroy the promise that holds the exception.
      if (promise.failure) std::rethrow_exception(promise.failure);
      if (frame.done()) {
        stack.pop_back();
      } else if (promise.inner.frame()) {
        // The move leaves `inner` empty, so the outer routine does not nest it again when it
        // resumes after its `co_yield`.
        stack.push_back(std::move(promise.inner));
      } else {
        return BeginWait(std::exchange(promise.wait, {}));
      }
    }
  }

  void Resume(bool first) {
    try {
      if (first || WaitIsOver()) RunToNextWait();
    } catch (...) {
      stopped = true;
      LogCurrentException(host ? "a routine on " + host->object().path() : "a routine");
    }
  }
};

bool RoutineHandle::running() const {
  const auto task = task_.lock();
  return task && task->running();
}

void RoutineHandle::Stop() const {
  if (const auto task = task_.lock()) task->stopped = true;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.frame()) return {};
  const auto task = std::make_shared<RoutineTask>();
  task->host = host;
  task->hostEpoch = host.routineEpoch();
  task->stack.push_back(std::move(routine));
  task->Resume(true);
  // Listed only now, so that nothing can resume it while it is still on its way to its first wait.
  if (task->running()) tasks_.push_back(task);
  return RoutineHandle(task);
}

void RoutineScheduler::ResumeDue() { ResumeWhere(false); }
void RoutineScheduler::ResumeAtEndOfFrame() { ResumeWhere(true); }

double RoutineScheduler::NextWork() const {
  double next = INFINITY;
  for (const auto& task : tasks_) next = std::min(next, task->NextWork());
  return next;
}

void RoutineScheduler::ResumeWhere(bool endOfFrame) {
  // The count is fixed first, so routines started during the pass wait for a later one. Indexing
  // survives the growth of the list.
  for (size_t i = 0, count = tasks_.size(); i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if ((task.wait.kind == Wait::Kind::EndOfFrame) == endOfFrame && task.running()) task.Resume(false);
  }
}

void RoutineScheduler::Sweep() {
  // The locals of a freed routine have destructors, which may start routines of their own.
  std::vector<std::shared_ptr<RoutineTask>> all = std::exchange(tasks_, {});
  // The dead are freed with `all`, after this loop, so whatever their locals start is listed
  // behind the survivors.
  for (auto& task : all) {
    if (task->running()) tasks_.push_back(std::move(task));
  }
}

}  // namespace engine
