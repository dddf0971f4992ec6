/*
 * Runs the given steps over one shared Job, then checks the resource paths, converts the assets
 * that the cache lacks and writes the bundles. Steps add entries and mistakes to the Job, and
 * conversion adds its own mistakes, so the list is taken only after it. A single mistake leaves
 * WriteOutput uncalled.
 */
#include "pack/packer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "pack/output.h"
#include "pack/steps.h"

namespace pack {
namespace {

constexpr Step kSteps[] = {
    ReadTexts,  //
    PackArt,
    PackAudio,
    PackLevels,
    // From here on no step adds a text.
    PackTables,
    PackLanguageTable,
    PackFonts,
    PackHotFix,
    PackTemplates,
};

/// Fills the cache, on all cores. Returns how many assets it lacked.
int ConvertAssets(Job& job) {
  std::vector<const Bundles::Entry*> pending;
  std::set<std::string> seen;
  for (const auto& [path, entries] : job.bundles.All()) {
    for (const auto& [name, entry] : entries) {
      // Entries with equal keys are converted once: insert() tells whether the key is new.
      if (entry.asset.NeedsConverting(job.options.cache) && seen.insert(entry.asset.Key()).second) {
        pending.push_back(&entry);
      }
    }
  }

  std::atomic<size_t> next = 0;
  // Workers share one counter, so no two take the same entry. An exception must not leave the
  // thread's function, since that would end the program.
  const auto work = [&] {
    for (size_t i = next++; i < pending.size(); i = next++) {
      try {
        pending[i]->asset.Bytes(job.options.cache);
      } catch (const std::exception& error) {
        job.mistakes.Add(pending[i]->where, "{}", error.what());
      }
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // Declared last: its destructor joins the threads while pending and next, which they use, still
  // exist.
  std::vector<std::jthread> workers;
  while (workers.size() < std::min(cores, pending.size())) workers.emplace_back(work);
  return static_cast<int>(pending.size());
}

/// One resource path cannot be both a file and a folder.
void CheckPaths(Job& job) {
  const auto& all = job.bundles.All();
  for (const auto& [path, entries] : all) {
    // Looking at the next entry would not do: "a-b" sorts between "a" and "a/b".
    const auto below = all.lower_bound(path + '/');
    if (below == all.end() || !below->first.starts_with(path + '/')) continue;
    const Where where = entries.empty() ? Where{job.options.content} : entries.begin()->second.where;
    job.mistakes.Add(where, "the bundle {} stands where {} needs a folder", path, below->first);
  }
}

}  // namespace

std::span<const Step> AllSteps() { return kSteps; }

Outcome Pack(const Options& options, std::span<const Step> steps) {
  Job job{options};
  for (const Step step : steps) step(job);
  CheckPaths(job);

  Outcome outcome;
  outcome.converted = ConvertAssets(job);
  outcome.mistakes = job.mistakes.Lines();
  if (outcome.mistakes.empty()) outcome.written = WriteOutput(job.bundles, options);
  return outcome;
}

}  // namespace pack
