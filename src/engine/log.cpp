/*
 * Each message takes one lock, goes to stderr if its type or the verbose switch allows, then
 * reaches the registered listeners in order of construction. They join and leave under the same
 * lock, so destroying one waits for a delivery on another thread.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// Recursive, because a listener that logs, or throws and so comes back through `Guarded`, locks it
// again on the same thread.
std::recursive_mutex logMutex;
std::vector<LogListener*> listeners;
bool insideListener = false;
std::atomic<bool> consoleVerbose = true;

std::string_view Prefix(LogType type) {
  switch (type) {
    case LogType::Log:
      return "";
    case LogType::Warning:
      return "warning: ";
    default:
      return "error: ";
  }
}

}  // namespace

void Log(LogType type, std::string_view message, std::string_view stackTrace) {
  const std::scoped_lock lock(logMutex);
  if (type != LogType::Log || consoleVerbose) {
    const std::string place = stackTrace.empty() ? "" : fmt::format(" (in {})", stackTrace);
    std::fputs(fmt::format("{}{}{}\n", Prefix(type), message, place).c_str(), stderr);
  }
  if (insideListener) return;

  insideListener = true;
  const LogEntry entry{type, std::string(message), std::string(stackTrace)};
  for (LogListener* listener : listeners) Guarded("a log listener", [&] { listener->receive_(entry); });
  // Reached even when a listener throws, as `Guarded` stops the exception; left true, it would
  // silence the listeners for good.
  insideListener = false;
}

LogListener::LogListener(std::function<void(const LogEntry&)> receive) : receive_(std::move(receive)) {
  const std::scoped_lock lock(logMutex);
  listeners.push_back(this);
}

LogListener::~LogListener() {
  const std::scoped_lock lock(logMutex);
  std::erase(listeners, this);
}

void SetConsoleVerbose(bool verbose) { consoleVerbose = verbose; }

void LogCurrentException(std::string_view where) {
  try {
    // Rethrown only to learn its type; with no exception being handled, this ends the program.
    throw;
  } catch (const std::exception& error) {
    Log(LogType::Exception, error.what(), where);
  } catch (...) {
    Log(LogType::Exception, "unknown exception", where);
  }
}

}  // namespace engine
