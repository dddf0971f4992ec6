// What the sanitizers must overlook in a test program.

extern "C" {

// The defaults suit a long-running program. In a test they mostly buy page faults.
const char* __asan_default_options() { return "max_uar_stack_size_log=16:quarantine_size_mb=64"; }

// Memory that libraries keep for the life of the process.
const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libmonosgen-2.0\nleak:_dri.so\nleak:libEGL\nleak:libLLVM\nleak:libdbus-1\n";
}

const char* __lsan_default_options() { return "print_suppressions=0"; }

// httplib is not instrumented, so the guards of its static method names and patterns cannot be seen. A plain
// "race:" on the library would also hide every race in the handlers that it calls. SDL shares its pixel
// formats between the threads that decode pictures, under a spin lock that cannot be seen either.
const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so\ncalled_from_lib:libSDL2-2.0.so\nrace:std::__detail::_*Matcher\n";
}

// An unloaded driver's allocations could no longer be told from ours.
int dlclose(void*) { return 0; }
}
