/*
 * Keeps a run's errors in one file, and prints messages to the engine's log while the debug flag
 * is on. Errors arrive straight from callers or from the engine through a listener, and both ways
 * end in LogToFile. That filters, formats and bounds each entry, then has RefreshOrCreateFile open
 * the file or add the user's id to its name. The flag, the file and the listener live in shared
 * state.
 */
#include "util/log_utils.h"

#include <atomic>
#include <fstream>
#include <thread>

#include <execinfo.h>
#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/main_thread.h"
#include "util/app_hooks.h"
#include "util/constant_utils.h"
#include "util/misc_utils.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxUserIdBytes = 64;
constexpr int kMaxStackFrames = 32;
/// What a run writes at most: the errors may repeat what servers sent, as often as they send it.
constexpr size_t kMostBytesARun = 4 << 20;
constexpr std::string_view kLeftOut = "\n(This run's further errors are left out.)\n";
// Matched anywhere in a message, with case: "SSL handshake failed" stays out of the file.
constexpr std::string_view kNoise[] = {"Request timeout",
                                       "Unknown Error",
                                       "Cannot resolve destination host",
                                       "Cannot connect to destination host",
                                       "SSL",
                                       "No Internet Connection",
                                       "HTTP/1.1",
                                       "_ProjectionParams",
                                       "Trying to reload asset from disk that is not stored on disk",
                                       "Cannot create FMOD"};

// Atomic, so that one thread can set the flag while another reads it.
struct DebugFlag {
  std::atomic<bool> on = false;
};

struct LogFile {
  fs::path logErrorPath;
  std::ofstream logWrite;
  size_t written = 0;
  bool isFull = false;   ///< Past its bound, the run writes no more.
  bool writing = false;  ///< Naming the file asks other services, which may log in their turn.
};

struct EngineLogCapture {
  void Receive(const engine::LogEntry& entry) const {
    // Captures the entry by copy, since a posted call may run after Receive has returned and the
    // reference is gone.
    const auto write = [entry] { LogUtils::LogToFile(entry.message, entry.stackTrace, entry.type); };
    if (std::this_thread::get_id() == mainThread) return write();
    engine::MainThread::Post(Unowned(write));
  }

  // The thread that creates the capture counts as the main one, so CaptureEngineLog has to be
  // called there. Declared before the listener, so that it is set before an entry can arrive.
  const std::thread::id mainThread = std::this_thread::get_id();
  engine::LogListener listener{[this](const engine::LogEntry& entry) {
    if (entry.type != LogType::Log) Receive(entry);
  }};
};

// Keeps the text a single path component: "a/b" becomes "a-b".
std::string AsFileName(std::string text) {
  std::ranges::replace_if(text, [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '-');
  return text;
}

std::string UserId() { return AsFileName(AppHooks::Current().userId().substr(0, kMaxUserIdBytes)); }

std::string NameAfterUserId() {
  // The device id alone signs a guest in, and a log gets passed around. Its digest tells devices apart too.
  const std::string device = MiscUtils::GetMd5Hash(engine::Device::UniqueId());
  return AsFileName(fmt::format("_{}_{}_v-{}_{}.log", device, MiscUtils::GetChannel(),
                                MiscUtils::GetVersionName(), MiscUtils::GetTimeStampByDateTime(LocalNow())));
}

std::string CallStack() {
  void* frames[kMaxStackFrames];
  const int count = backtrace(frames, kMaxStackFrames);
  // backtrace_symbols returns one allocated block that holds the strings too, so a single free
  // releases it all. It returns null on failure, which gives an empty stack.
  const std::unique_ptr<char*, decltype(&free)> names(backtrace_symbols(frames, count), free);
  return names ? fmt::format("{}", fmt::join(names.get(), names.get() + count, "\n")) : "";
}

}  // namespace

bool LogUtils::IsDebugLog() { return Shared<DebugFlag>().on; }
void LogUtils::SetDebugLog(bool on) { Shared<DebugFlag>().on = on; }

void LogUtils::Log(std::string_view message) {
  if (IsDebugLog()) engine::LogInfo(message);
}

// The debug flag governs only the printed message; the file gets its entry either way.
void LogUtils::LogError(std::string_view message, bool containStackTrace) {
  Log(message);
  LogToFile(message, containStackTrace ? CallStack() : "", LogType::Error);
}

void LogUtils::Note(std::string_view message) {
  engine::LogInfo(message);
  // Passed as an Error because LogToFile drops every type but Error and Exception.
  LogToFile(message, "", LogType::Error);
}

void LogUtils::CaptureEngineLog() {
  // Shared state ends newest first, so all that an entry needs is made before the capture, and outlasts it.
  UserId();
  NameAfterUserId();
  Shared<LogFile>();
  Shared<EngineLogCapture>();
}

void LogUtils::LogToFile(std::string_view condition, std::string_view stackTrace, LogType type) {
  const auto mentioned = [&](std::string_view noise) {
    return condition.find(noise) != std::string_view::npos;
  };
  if (type != LogType::Error && type != LogType::Exception) return;
  if (condition.empty() || std::ranges::any_of(kNoise, mentioned)) return;

  LogFile& file = Shared<LogFile>();
  // exchange sets the flag and returns its old value, so an error logged while an entry is being
  // written is dropped instead of recursing.
  if (file.isFull || std::exchange(file.writing, true)) return;
  try {
    std::string entry =
        fmt::format("\n{}  ErrorType:{}\n{}\n", FormatDateTime(LocalNow(), "%Y-%m-%d %H:%M:%S"),
                    type == LogType::Error ? "Error" : "Exception", condition);
    if (!stackTrace.empty()) entry += fmt::format("{}\n", stackTrace);
    // An entry that would pass the bound is replaced by the closing notice: with 4194000 bytes
    // written, one of 500 would exceed 4194304. The notice itself may run slightly over.
    if ((file.isFull = file.written + entry.size() > kMostBytesARun)) entry = kLeftOut;
    file.written += entry.size();
    RefreshOrCreateFile();
    // A stream that failed once ignores further writes until its state is cleared.
    file.logWrite.clear();
    // Flushed at each entry, so that nothing waits in the stream's buffer if the app dies.
    if (!(file.logWrite << entry).flush())
      throw std::runtime_error("cannot write " + file.logErrorPath.string());
  } catch (const std::exception& error) {
    Log(fmt::format("创建日志文件失败！原因：{}", error.what()));
  }
  // Reached after a failure too, since the catch doesn't rethrow; left set, the flag would silence
  // the rest of the run.
  file.writing = false;
}

void LogUtils::RefreshOrCreateFile() {
  LogFile& file = Shared<LogFile>();
  const fs::path folder = ConstantUtils::LogErrorPath();
  if (file.logErrorPath.empty()) {
    // If this throws, the path is still empty, and the next entry tries again.
    fs::create_directories(folder);
    file.logErrorPath = folder / (UserId() + NameAfterUserId());
    file.logWrite.open(file.logErrorPath, std::ios::binary);
    file.logWrite << kByteOrderMark;
    return;
  }

  const std::string name = file.logErrorPath.filename();
  const std::string userId = UserId();
  // A leading '_' marks a file opened before the user was known: "_ab.log" becomes "42_ab.log" for
  // user 42. The last test covers an id that itself begins with '_', whose file is already named.
  // A file named after one user keeps that name if another signs in.
  if (!name.starts_with('_') || userId.empty() || name.starts_with(userId + '_')) return;
  // The open file goes with its name. If it cannot be renamed, it goes on under the old one.
  std::error_code failed;
  fs::rename(file.logErrorPath, folder / (userId + name), failed);
  if (!failed) file.logErrorPath = folder / (userId + name);
}
