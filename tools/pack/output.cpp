/*
 * Writes each bundle as a zip, but only where something changed. WriteOutput first removes files
 * that belong to no bundle, then compares each bundle with its stamp from the last run, and builds
 * the zip anew if the entries or the file on disk differ. The manifest, the channel and the new
 * stamps follow once all bundles are done.
 */
#include "pack/output.h"

#include <nlohmann/json.hpp>

#include "pack/digest.h"
#include "pack/files.h"
#include "pack/strings.h"
#include "pack/zip_writer.h"

namespace pack {
namespace {

constexpr const char* kManifest = "Bundle.txt";

/// What an earlier run left at a bundle's path.
struct Stamp {
  std::string inputs;  ///< A digest of the entries.
  std::string state;   ///< The file's size and time, which tell whether something else has touched it.
  std::string md5;
};

std::map<std::string, Stamp> ReadStamps(const fs::path& file) {
  std::map<std::string, Stamp> stamps;
  // Without stamps, every bundle counts as changed and is written again.
  if (!fs::exists(file)) return stamps;
  for (const SourceLine& line : ReadSourceLines(file)) {
    const std::vector<std::string> fields = Split(line.text, '\t');
    if (fields.size() == 4) stamps[fields[0]] = {fields[1], fields[2], fields[3]};
  }
  return stamps;
}

std::string InputsOf(const Bundles::Entries& entries) {
  std::string inputs;
  // Uses the names and keys of the assets, not their bytes, so that a comparison needs no
  // conversion.
  for (const auto& [name, entry] : entries) inputs += name + '\n' + entry.asset.Key() + '\n';
  return Sha256(inputs);
}

std::string StateOf(const fs::path& file) {
  // Never equals a recorded size and time, so a deleted bundle is built again.
  if (!fs::exists(file)) return "missing";
  return fmt::format("{}@{}", fs::file_size(file), fs::last_write_time(file).time_since_epoch().count());
}

void RemoveStale(const fs::path& folder, const std::string& prefix, const Bundles& bundles) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // Rebuilds the path relative to the top folder, with "/" between the parts, to match the keys
    // of the bundles.
    const std::string path = prefix + entry.path().filename().string();
    if (entry.is_directory()) {
      RemoveStale(entry, path + '/', bundles);
      if (fs::is_empty(entry)) fs::remove(entry);
    } else if (path != kManifest && !bundles.All().contains(path)) {
      fs::remove(entry);
    }
  }
}

}  // namespace

int WriteOutput(const Bundles& bundles, const Options& options) {
  const fs::path folder = options.output / "AssetBundle" / "Android";
  const fs::path stampFile = options.output / ".stamps";
  fs::create_directories(folder);
  RemoveStale(folder, "", bundles);

  std::map<std::string, Stamp> stamps = ReadStamps(stampFile);
  std::string newStamps;
  auto files = nlohmann::ordered_json::array();
  int written = 0;
  for (const auto& [path, entries] : bundles.All()) {
    const fs::path file = folder / path;
    const std::string inputs = InputsOf(entries);
    // A new path gets an empty stamp here, which matches no digest, so its bundle is written.
    Stamp& stamp = stamps[path];
    if (stamp.inputs != inputs || stamp.state != StateOf(file)) {
      std::map<std::string, std::string> contents;
      // Bytes are asked for only here, so an unchanged bundle costs no conversion.
      for (const auto& [name, entry] : entries) contents[name] = entry.asset.Bytes(options.cache);
      const std::string zip = MakeZip(contents);
      WriteFile(file, zip);
      // The state must be taken after the write, which changes the file's time.
      stamp = {inputs, StateOf(file), Md5(zip)};
      ++written;
    }
    // Only current bundles are carried over, so the stamps of removed ones disappear.
    newStamps += fmt::format("{}\t{}\t{}\t{}\n", path, stamp.inputs, stamp.state, stamp.md5);
    files.push_back({{"file", path}, {"md5", stamp.md5}, {"fileLength", fs::file_size(file)}});
  }

  const nlohmann::ordered_json manifest = {{"version", options.version}, {"files", files}};
  WriteFileIfChanged(folder / kManifest, manifest.dump(1) + '\n');
  WriteFileIfChanged(options.output / ".channel", nlohmann::json{{"name", options.channel}}.dump() + '\n');
  // Comes after the bundles: if a run breaks off earlier, the old stamps no longer match the files
  // it rewrote, and the next run builds those again.
  WriteFileIfChanged(stampFile, newStamps);
  return written;
}

}  // namespace pack
