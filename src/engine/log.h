// The engine's log: a line on the console, and a copy for whoever listens. Safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : uint8_t { Error, Assert, Warning, Log, Exception };

struct LogEntry {
  LogType type;
  std::string message;
  std::string stackTrace;  ///< Where it happened, as far as that is known.
};

void Log(LogType type, std::string_view message, std::string_view stackTrace = {});
inline void LogInfo(std::string_view message) { Log(LogType::Log, message); }
inline void LogWarning(std::string_view message) { Log(LogType::Warning, message); }
inline void LogError(std::string_view message) { Log(LogType::Error, message); }

/// Hears every entry, on the thread that logged it, for as long as it lives.
/// What a listener logs itself reaches the console only.
class LogListener {
 public:
  explicit LogListener(std::function<void(const LogEntry&)> receive);
  ~LogListener();
  LogListener(const LogListener&) = delete;
  LogListener& operator=(const LogListener&) = delete;

 private:
  friend void Log(LogType, std::string_view, std::string_view);
  std::function<void(const LogEntry&)> receive_;
};

/// Entries of type `LogType::Log` reach the console only while this is on, which it is at first.
void SetConsoleVerbose(bool verbose);

/// Logs the exception being handled. `where` names the work that it cut short.
void LogCurrentException(std::string_view where);

/// Runs `work`; an exception is logged and goes no further.
template <class Work>
void Guarded(std::string_view where, Work&& work) {
  try {
    work();
  } catch (...) {
    LogCurrentException(where);
  }
}

}  // namespace engine
