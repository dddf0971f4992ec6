// Lets the local server offer the game something newer than it was built with.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/files.h"
#include "pack/zip_writer.h"
#include "support/game.h"
#include "util/global_variable_utils.h"
#include "util/misc_utils.h"

/// A bundle's entries, by file name.
using BundleEntries = std::map<std::string, std::string>;

/// Offers these bundles, by their lower-case paths, in place of or beside the packaged ones.
inline void OfferBundles(Game& game, const std::string& version,
                         const std::map<std::string, BundleEntries>& bundles) {
  const auto folder = game.serverFolder() / "content/bundles";
  auto manifest = nlohmann::json::parse(
      *engine::ReadFile(GlobalVariableUtils::StreamingAssetBundleFolderPath() / "Bundle.txt"));
  auto& files = manifest["files"].get_ref<nlohmann::json::array_t&>();
  manifest["version"] = version;
  for (const auto& [path, entries] : bundles) {
    const std::string bytes = pack::MakeZip(entries);
    engine::WriteFile(folder / path, bytes);
    std::erase_if(files, [&](const nlohmann::json& row) { return row["file"] == path; });
    files.push_back({{"file", path}, {"md5", MiscUtils::GetMd5Hash(bytes)}, {"fileLength", bytes.size()}});
  }
  engine::WriteFile(folder / "Bundle.txt", manifest.dump());
}
