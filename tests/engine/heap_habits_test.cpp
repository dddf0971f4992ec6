#include "engine/heap_habits.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// What the allocator reports of itself, as `pelmora-heap-probe` set it up. The sanitizers' allocator is
// their own and takes no settings, so the probe is built without them.
std::string ProbeReport() {
  const std::filesystem::path probe =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pelmora-heap-probe";
  FILE* output = popen(probe.c_str(), "r");
  if (!output) return "";
  std::string report;
  for (int letter; (letter = fgetc(output)) != EOF;) report += char(letter);
  return pclose(output) == 0 ? report : "";
}

TEST(HeapHabits, AThreadBesideTheMainOneAllocatesFromTheSameHeap) {
  const std::string report = ProbeReport();
  ASSERT_NE(report.find("<malloc"), std::string::npos) << "the probe did not run";
  const std::regex heap("<heap nr=");
  EXPECT_EQ(std::distance(std::sregex_iterator(report.begin(), report.end(), heap), std::sregex_iterator()),
            1)
      << report;
}

}  // namespace
}  // namespace engine
