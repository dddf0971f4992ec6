/*
 * Starts a program, waits for it and turns failure into an exception: a system_error if it cannot
 * be started, a runtime_error with its log if it ends badly.
 */
#include "pack/run_tool.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pack/files.h"
#include "pack/strings.h"

namespace pack {

void RunTool(const fs::path& folder, std::vector<std::string> command) {
  constexpr const char* kLog = "tool.log";
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child, so tool.log is opened inside the folder and stderr
  // then joins it. The parent's own directory, which its threads share, stays as it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kLog, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::system_error(error, std::generic_category(),
                            fmt::format("cannot run {} (scripts/setup installs it)", command[0]));
  }

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), command[0]);
  }
  // This is the whole wait status, so death by a signal counts as failure too.
  if (status != 0) {
    throw std::runtime_error(fmt::format("{} failed: {}", command[0], Trim(ReadFile(folder / kLog))));
  }
}

}  // namespace pack
