// pelmora-pack: checks content/ and turns it into bundles.

#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/signature.h"
#include "engine/storage/files.h"
#include "pack/levels/map_check.h"
#include "pack/packer.h"

namespace {

int PackAndReport(pack::Options options) {
  // The default output gives "build/release/pack-cache". The path is worked out as text, so the
  // output folder need not exist yet.
  if (options.cache.empty()) options.cache = (options.output / ".." / "pack-cache").lexically_normal();
  const pack::Outcome outcome = pack::Pack(options);
  for (const std::string& mistake : outcome.mistakes) fmt::print(stderr, "{}\n", mistake);
  if (outcome.written > 0)
    fmt::print("Wrote {} bundles ({} assets converted)\n", outcome.written, outcome.converted);
  // Mistakes alone decide the exit status; a run that had nothing to write still succeeds.
  return outcome.mistakes.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Judges every file even after a bad one, and a single verdict other than "ok" makes the whole run
// fail.
int CheckMaps(const std::vector<std::string>& files) {
  int status = EXIT_SUCCESS;
  for (const std::string& file : files) {
    const std::string verdict = pack::JudgeMapFile(file);
    fmt::print("{}: {}\n", file, verdict);
    if (verdict != pack::kMapIsFair) status = EXIT_FAILURE;
  }
  return status;
}

int MakeKey(const std::filesystem::path& file) {
  // Writing over a private key would lose it for good, so an existing file ends the command before
  // any key is made.
  if (std::filesystem::exists(file)) throw std::runtime_error(file.string() + " exists already");
  const engine::SigningKeys keys = engine::MakeSigningKeys();
  engine::WriteFile(file, keys.privateKey, engine::FileAccess::OwnerOnly);
  // concat adds the suffix to the name itself, where the / operator would start a new path
  // component. It changes its object, hence the copy.
  engine::WriteFile(std::filesystem::path(file).concat(".pub"), keys.publicKey + '\n');
  fmt::print("{}\n", keys.publicKey);
  return EXIT_SUCCESS;
}

}  // namespace

// The try covers the whole body, so exceptions from packing and key making end as one line on
// stderr and a failed exit status.
int main(int argc, char** argv) try {
  // These values stand unless the parser overwrites them, since each option below is bound to its
  // member by reference.
  pack::Options options{.content = "content",
                        .packages = "node_modules",
                        .output = "build/release/assets",
                        .version = PELMORA_VERSION};

  CLI::App app("Checks content/ and turns it into bundles.");
  // Must come before the options are added, because each option copies these defaults when it is
  // created. It makes the help text show the values set above.
  app.option_defaults()->always_capture_default();
  app.add_option("--content", options.content, "The sources")->check(CLI::ExistingDirectory);
  app.add_option("--packages", options.packages, "The installed npm packages")->check(CLI::ExistingDirectory);
  app.add_option("--output", options.output, "The assets folder to bring up to date");
  // The environment variable counts only when the option is not on the command line.
  app.add_option("--cache", options.cache, "Where conversions are kept (default: beside the output)")
      ->envname("PELMORA_PACK_CACHE");
  app.add_option("--resource-version", options.version, "The version in Bundle.txt");
  app.add_option("--channel", options.channel, "The distribution channel");
  app.add_option("--hot-fix", options.hotFix, "A hot-fix assembly to ship")->check(CLI::ExistingFile);
  app.add_option("--hot-fix-symbols", options.hotFixSymbols, "Its symbols, for the \"Test\" channel")
      ->check(CLI::ExistingFile);
  app.add_option("--signing-key", options.signingKey, "The private key that signs the hot fix")
      ->envname("PELMORA_SIGNING_KEY");
  std::filesystem::path keyFile;
  CLI::App* makeKey = app.add_subcommand(
      "make-key",
      "Makes a key pair for signing hot fixes: FILE, and FILE.pub for the game's hotFixPublicKey");
  makeKey->add_option("FILE", keyFile, "Where the private key goes; it must not exist yet")->required();
  std::vector<std::string> mapFiles;
  CLI::App* checkMap = app.add_subcommand("check-map", "Says whether line logic alone finishes each map");
  checkMap->add_option("FILE", mapFiles, "A .level source, or a map as JSON")->required();
  // This macro returns from main by itself on a parse error, and also after printing the help.
  CLI11_PARSE(app, argc, argv);
  // Neither subcommand is required; without one, the program packs.
  if (checkMap->parsed()) return CheckMaps(mapFiles);
  if (makeKey->parsed()) return MakeKey(keyFile);

  // The parser checks --content only when it is given, so the default folder is checked here. The
  // subcommands have returned by now and work without it.
  if (!std::filesystem::is_directory(options.content)) {
    throw std::runtime_error("there is no folder " + options.content.string());
  }
  return PackAndReport(options);
} catch (const std::exception& error) {
  fmt::print(stderr, "pelmora-pack: {}\n", error.what());
  return EXIT_FAILURE;
}
