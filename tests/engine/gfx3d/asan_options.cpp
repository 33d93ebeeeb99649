// Mesa keeps allocations alive past exit, so leak checking is off in this test binary only: it
// makes OpenGL contexts. Every other binary keeps it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
