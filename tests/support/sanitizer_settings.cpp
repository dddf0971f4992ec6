// What LeakSanitizer must overlook in a test program: memory that libraries keep for the life of the process.

extern "C" {

const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libmonosgen-2.0\nleak:_dri.so\nleak:libEGL\nleak:libLLVM\n";
}

const char* __lsan_default_options() { return "print_suppressions=0"; }

// An unloaded driver's allocations could no longer be told from ours.
int dlclose(void*) { return 0; }
}
