// Mesa keeps allocations alive past exit, so leak checking is off in this test program, which
// makes OpenGL contexts (ctest also runs it with ASAN_OPTIONS=detect_leaks=0). Every other
// program keeps the check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
