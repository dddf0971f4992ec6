// A shared library that is loaded the first time the game calls into it, rather than with the program.
#pragma once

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
  /// The address of a function; throws, naming the library, where it cannot be loaded or lacks it.
  void* Find(const char* symbol);
  template <class Function>
  Function* Find(const char* symbol) {
    return reinterpret_cast<Function*>(Find(symbol));
  }
  /// Null where the library cannot be loaded or lacks the function.
  template <class Function>
  Function* FindIfThere(const char* symbol) {
    return Load() ? reinterpret_cast<Function*>(dlsym(handle_, symbol)) : nullptr;
  }

 private:
  const char* file_;
  int flags_;
  std::once_flag loading_;
  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace engine

/// Defines a function of a library as a call through its address in `library`, found at its first call:
/// `PELMORA_FORWARD(Curl(), CURL*, curl_easy_init, (), ())`. The declaration in the library's own header
/// checks the parameters.
#define PELMORA_FORWARD(library, Result, name, parameters, arguments)    \
  Result(name) parameters {                                              \
    static const auto forwarded = (library).Find<decltype(name)>(#name); \
    return forwarded arguments;                                          \
  }
