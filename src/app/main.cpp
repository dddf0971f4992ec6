// pelmora: the game.

#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/eternal_game_object.h"
#include "engine/engine.h"
#include "engine/heap_habits.h"
#include "framework/multilingual_manager.h"
#include "util/app_settings.h"

namespace {

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
// /home/u/.local/share/pelmora; without HOME it lies below the working directory.
std::filesystem::path DefaultDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "pelmora";
  return std::filesystem::path(home ? home : ".") / ".local/share/pelmora";
}

}  // namespace

int main(int argc, char** argv) try {
  std::filesystem::path dataFolder = DefaultDataFolder();
  std::string server, language = "ChineseSimplified";
  std::vector<std::string> settingsFiles;
  CLI::App arguments("Pelmora, a nonogram journey through four countries.");
  arguments.add_option("--data-dir", dataFolder, "Where settings and downloads are kept")
      ->capture_default_str();
  arguments.add_option("--server", server, "The gate, status and content addresses at once");
  arguments.add_option("--settings", settingsFiles,
                       "A JSON file of addresses, ids and keys; a later one wins");
  arguments.add_option("--language", language)
      ->check(CLI::IsMember({"ChineseSimplified", "English"}))
      ->capture_default_str();
  // Returns from main on a bad argument or a request for help, before settings are read or the
  // engine starts.
  CLI11_PARSE(arguments, argc, argv);

  AppSettings settings;
  // Each file is laid over the settings gathered so far. The server option is applied after all of
  // them and so overrides their addresses.
  for (const std::string& file : settingsFiles) settings = AppSettings::Load(file, std::move(settings));
  if (!server.empty()) settings.SetServer(server);
  engine::SetConsoleVerbose(settings.isDebugLog);

  engine::SetHeapHabits();
  engine::Engine running({.dataFolder = std::filesystem::absolute(dataFolder)});
  // The local settings are moved away here, so nothing below may read them.
  AppSettings::Use(std::move(settings));
  if (language == "English") MultilingualManager::SetLanguageType(LanguageType::English);
  EternalGameObject::Launch();
  // An exception from here destroys the engine before the handler below prints its message.
  running.Run();
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  fmt::print(stderr, "pelmora: {}\n", error.what());
  return EXIT_FAILURE;
}
