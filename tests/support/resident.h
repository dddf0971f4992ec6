// What this process holds in memory, read from the kernel's account of it.
#pragma once

#include <fstream>
#include <string>

/// A line of /proc/self/status, in MiB: "VmRSS" now, "VmHWM" at its peak so far.
inline double ResidentMiB(const std::string& field = "VmHWM") {
  std::ifstream status("/proc/self/status");
  for (std::string name; status >> name;) {
    if (name == field + ":") {
      double kibibytes = 0;
      status >> kibibytes;
      return kibibytes / 1024;
    }
    status.ignore(1 << 10, '\n');
  }
  return -1;
}

/// The peak resident size from its making on, and how far it rose above what was resident then. The game
/// alone holds most of 300 MiB under the sanitizers, whose quarantine keeps 64 MiB of what was freed, so a
/// test bounds the rise that its answer brings.
class ResidentWatch {
 public:
  ResidentWatch() : start_(ResidentMiB("VmRSS")) { std::ofstream("/proc/self/clear_refs") << "5"; }

  double peak() const { return ResidentMiB("VmHWM"); }
  double rise() const { return peak() - start_; }

 private:
  double start_;
};
