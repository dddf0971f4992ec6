// The game's logging: traces for the console while debug logging is on, and one error-log file a run.
#pragma once

#include <string_view>

#include "engine/log.h"

class LogUtils {
 public:
  /// Off until the root object says otherwise.
  static bool IsDebugLog();
  static void SetDebugLog(bool on);

  /// Any thread.
  static void Log(std::string_view message);
  /// Main thread. Reaches the file whether or not `CaptureEngineLog` was called.
  static void LogError(std::string_view message, bool containStackTrace = true);
  /// Main thread. For what is no error, but worth finding in the file beside one.
  static void Note(std::string_view message);

  /// From now on the engine's errors and exceptions, on whichever thread, go to `LogToFile`.
  static void CaptureEngineLog();
  /// Writes errors and exceptions, except those that only tell of a bad connection. Never throws.
  static void LogToFile(std::string_view condition, std::string_view stackTrace, engine::LogType type);

 private:
  /// Creates the file, or puts the user id before its name once that is known.
  static void RefreshOrCreateFile();
};
