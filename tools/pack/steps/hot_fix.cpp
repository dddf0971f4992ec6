// A hot fix is not content: it is built apart, and named on the command line. Each of its assets is shipped
// with a signature of it and the resource version, without which a game that downloads it does not run it,
// nor with the resources of another version.

#include "engine/signature.h"
#include "pack/files.h"
#include "pack/steps.h"

namespace pack {
namespace {

constexpr const char* kBundle = "commonresources/hotfix";
constexpr const char* kSignatureSuffix = "sig";

void AddSigned(Job& job, const std::string& privateKey, const fs::path& file, const std::string& asset) {
  const Where where{file};
  const std::string bytes = ReadFile(file);
  job.bundles.Add(kBundle, asset + ".bytes", Asset::FromBytes(bytes), where);
  job.bundles.Add(kBundle, asset + kSignatureSuffix + ".bytes",
                  Asset::FromBytes(engine::Sign(privateKey, engine::ForVersion(job.options.version, bytes))),
                  where);
}

}  // namespace

void PackHotFix(Job& job) {
  const Options& options = job.options;
  if (options.hotFix.empty()) return;
  if (options.signingKey.empty()) {
    job.mistakes.Add({options.hotFix}, "a hot fix must be signed: name the key with --signing-key or {}",
                     "PELMORA_SIGNING_KEY");
    return;
  }
  try {
    const std::string privateKey = ReadFile(options.signingKey);
    engine::PublicKeyOf(privateKey);
    AddSigned(job, privateKey, options.hotFix, "vurnhotfix");
    if (!options.hotFixSymbols.empty()) AddSigned(job, privateKey, options.hotFixSymbols, "vurnhotfixpdb");
  } catch (const std::exception& error) {
    job.mistakes.Add({options.signingKey}, "{}", error.what());
  }
}

}  // namespace pack
