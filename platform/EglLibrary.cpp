/*
 * Opens EGL at run time and fills one table of function pointers for the whole process. The first
 * Egl call does the loading and its outcome is kept, so a failure is not tried again. EglIfOpen
 * probes for the library first, then goes through Egl, so both hand out the same table.
 */
#include "platform/EglLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

const char kEglLibrary[] = "libEGL.so.1";

// T is deduced from the table field, so the cast takes that field's exact function type.
template <typename T>
bool FindEglFunction(void* library, const char* name, T& to) {
  to = reinterpret_cast<T>(dlsym(library, name));
  return to != nullptr;
}

// Stops at the first missing name and may leave the table partly filled; Egl hides such a table by
// returning null.
bool LoadEglFunctions(void* library, EglFunctions& f) {
  return FindEglFunction(library, "eglGetProcAddress", f.GetProcAddress) &&
         FindEglFunction(library, "eglInitialize", f.Initialize) &&
         FindEglFunction(library, "eglTerminate", f.Terminate) && FindEglFunction(library, "eglBindAPI", f.BindAPI) &&
         FindEglFunction(library, "eglCreateContext", f.CreateContext) &&
         FindEglFunction(library, "eglDestroyContext", f.DestroyContext) &&
         FindEglFunction(library, "eglMakeCurrent", f.MakeCurrent) &&
         FindEglFunction(library, "eglGetCurrentContext", f.GetCurrentContext) &&
         FindEglFunction(library, "eglGetCurrentDisplay", f.GetCurrentDisplay) &&
         FindEglFunction(library, "eglGetCurrentSurface", f.GetCurrentSurface) &&
         FindEglFunction(library, "eglQuerySurface", f.QuerySurface) &&
         FindEglFunction(library, "eglChooseConfig", f.ChooseConfig) &&
         FindEglFunction(library, "eglGetConfigAttrib", f.GetConfigAttrib);
}

}  // namespace

const EglFunctions* Egl() {
  static std::once_flag once;
  static EglFunctions functions;
  static bool loaded = false;
  // Threads that arrive during the first load wait here until it has finished, so none sees a
  // half-filled table.
  std::call_once(once, [] {
    // Never closed: contexts and the driver's threads point into it until the process ends.
    void* library = dlopen(kEglLibrary, RTLD_LAZY | RTLD_LOCAL);
    loaded = library && LoadEglFunctions(library, functions);
  });
  return loaded ? &functions : nullptr;
}

const EglFunctions* EglIfOpen() {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
  // map it.
  void* library = dlopen(kEglLibrary, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (!library) return nullptr;
  dlclose(library);  // NOLOAD counted one more user
  return Egl();
}

}  // namespace platform
