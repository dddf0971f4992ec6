// Steps the running routines, in the order they were started.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  /// Runs `routine` to its first wait.
  RoutineHandle Start(Component& host, Routine routine);
  void ResumeDue();
  void ResumeAtEndOfFrame();
  /// When the next routine is due (see `Component::NextWork`).
  double NextWork() const;
  /// Frees the routines that are over. Must not be called from inside one.
  void Sweep();

 private:
  void ResumeWhere(bool endOfFrame);

  std::vector<std::shared_ptr<RoutineTask>> tasks_;
};

}  // namespace engine
