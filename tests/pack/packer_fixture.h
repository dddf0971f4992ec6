// A content folder of a test's own, and a look into the bundles packed from it.
#pragma once

#include <map>
#include <string>

#include <gmock/gmock.h>
#include <zip.h>

#include "pack/files.h"
#include "pack/steps.h"
#include "pack/strings.h"

namespace pack {

// Gives each test its own scratch root, with content, output and cache inside it, so tests cannot
// see each other's files.
class PackerFixture : public testing::Test {
 protected:
  void Write(const std::string& file, std::string_view text) { WriteFile(options.content / file, text); }

  /// Mistakes name their files from the content folder on.
  Outcome PackWith(std::initializer_list<Step> steps) {
    Outcome outcome = Pack(options, steps);
    const std::string prefix = options.content.string() + '/';
    for (std::string& line : outcome.mistakes) {
      if (line.starts_with(prefix)) line.erase(0, prefix.size());
    }
    return outcome;
  }

  // An empty name gives the folder that holds all the bundles.
  fs::path PathOf(std::string_view bundle) const {
    return options.output / "AssetBundle/Android" / Lower(bundle);
  }

  // Throws if the bundle is missing or is no consistent zip, so even an empty result proves that
  // the bundle exists. The map sorts by name, and expected entries must be listed in that order.
  std::map<std::string, std::string> EntriesOf(std::string_view bundle) const {
    std::map<std::string, std::string> entries;
    zip_t* zip = zip_open(PathOf(bundle).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (!zip) throw std::runtime_error(PathOf(bundle).string() + " is no zip");
    zip_stat_t entry;
    for (int i = 0; zip_stat_index(zip, i, 0, &entry) == 0; ++i) {
      std::string& bytes = entries[entry.name] = std::string(entry.size, '\0');
      zip_file_t* file = zip_fopen_index(zip, i, 0);
      zip_fread(file, bytes.data(), bytes.size());
      zip_fclose(file);
    }
    zip_discard(zip);
    return entries;
  }

  static auto Mistake(const std::string& place, const std::string& words) {
    return testing::AllOf(testing::StartsWith(place + ": error: "), testing::HasSubstr(words));
  }

  // Found from the running program, not from the working directory.
  const fs::path project = fs::canonical("/proc/self/exe").parent_path() / PELMORA_PROJECT_FROM_BIN;
  // Must stay above the options: members are initialised in order of declaration, and the options
  // take their paths from it.
  ScratchFolder root;
  Options options{.content = root.Path() / "content",
                  .packages = project / "node_modules",
                  .output = root.Path() / "assets",
                  .cache = root.Path() / "cache",
                  .version = "1.2.3"};
};

}  // namespace pack
