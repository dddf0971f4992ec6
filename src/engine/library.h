// A shared library that is loaded the first time the game calls into it, rather than with the program.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace engine {

/// Each library that the program links is mapped and relocated before `main`, with every library it brings,
/// and the start pays for it. One that the first frame does not need is reached through one of these
/// instead: its functions are defined in the engine as calls through addresses found here, so that the code
/// that uses it reads as if it were linked.
class Library {
 public:
  /// `file` is the name the loader searches for, such as "libcurl.so.4", and `flags` how it is opened:
  /// with `RTLD_NOLOAD`, it is found only where something else has loaded it already. By default its symbols
  /// stay its own, so that loading it late changes nothing that was bound before.
  explicit Library(const char* file, int flags = RTLD_LAZY | RTLD_LOCAL) : file_(file), flags_(flags) {}
  /// Lets go of the library, which stays loaded while anything else holds it.
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  /// Loads the library now, if it has not been loaded yet; false when it cannot be.
  bool Load();
  /// Unloads the library, with what it brought that nothing else holds; the next call loads it again. Only
  /// where none of its code runs, nor will run, in any thread, and nothing holds what it made.
  void LetGo();
  /// Whether it is loaded now.
  bool loaded() {
    const std::scoped_lock lock(mutex_);
    return handle_ != nullptr;
  }
  /// The address of a function; throws, naming the library, where it cannot be loaded or lacks it.
  void* Find(const char* symbol);
  template <class Function>
  Function* Find(const char* symbol) {
    return reinterpret_cast<Function*>(Find(symbol));
  }

  /// An address found once for the calls after it, until the library is let go of.
  struct Found {
    std::atomic<void*> address = nullptr;
    std::atomic<unsigned> loading = 0;
  };
  template <class Function>
  Function* Find(Found& found, const char* symbol) {
    if (const unsigned loading = loadings_.load(std::memory_order_acquire);
        loading != 0 && found.loading.load(std::memory_order_acquire) == loading) {
      return reinterpret_cast<Function*>(found.address.load(std::memory_order_relaxed));
    }
    return reinterpret_cast<Function*>(FindAgain(found, symbol));
  }
  /// Null where the library cannot be loaded or lacks the function.
  template <class Function>
  Function* FindIfThere(const char* symbol) {
    const std::scoped_lock lock(mutex_);
    return LoadLocked() ? reinterpret_cast<Function*>(dlsym(handle_, symbol)) : nullptr;
  }

 private:
  bool LoadLocked();
  void* FindLocked(const char* symbol);
  void* FindAgain(Found& found, const char* symbol);

  const char* file_;
  int flags_;
  std::mutex mutex_;
  void* handle_ = nullptr;
  std::string failure_;
  /// Counts the times the library was loaded, so that what was found in an earlier one is found again.
  std::atomic<unsigned> loadings_ = 0;
};

}  // namespace engine

/// Defines a function of a library as a call through its address in `library`, found at its first call
/// after the library was loaded: `PELMORA_FORWARD(Curl(), CURL*, curl_easy_init, (), ())`. The declaration
/// in the library's own header checks the parameters.
#define PELMORA_FORWARD(library, Result, name, parameters, arguments) \
  Result(name) parameters {                                           \
    static engine::Library::Found found;                              \
    return (library).Find<decltype(name)>(found, #name) arguments;    \
  }
