// Turns content/ into bundles. Steps read the sources and say what to make; then all is made at once.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pack/bundles.h"
#include "pack/mistakes.h"
#include "pack/pictures.h"
#include "pack/texts.h"

namespace pack {

struct Options {
  std::filesystem::path content;
  std::filesystem::path packages;  ///< node_modules.
  std::filesystem::path output;    ///< The assets folder.
  std::filesystem::path cache;
  std::string version;
  std::string channel = "Desktop";
  /// A hot-fix assembly to ship, with its symbols if they are given, signed with the private key.
  std::filesystem::path hotFix, hotFixSymbols, signingKey;
};

/// What the steps of one run share.
struct Job {
  const Options options;
  Mistakes mistakes;
  Bundles bundles{mistakes};
  Texts texts{mistakes};
  Pictures pictures{options.content / "art", options.packages};
};

/// A step runs on every build, so it only reads and checks: slow work belongs in `Asset::Converted`.
/// It reports a mistake and goes on.
using Step = void (*)(Job&);

/// Every step, in order. Each may rely on what those before it have added.
std::span<const Step> AllSteps();

struct Outcome {
  std::vector<std::string> mistakes;  ///< If there are any, the output is as it was.
  int converted = 0;                  ///< Assets that the cache did not have.
  int written = 0;                    ///< Bundles that had changed.
};

Outcome Pack(const Options& options, std::span<const Step> steps = AllSteps());

}  // namespace pack
