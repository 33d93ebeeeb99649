/*
 * Copies a rectangle of the back buffer to the window through GLX entry points looked up at run
 * time. Find checks the context current on the calling thread and keeps the pointers Copy uses;
 * until it has succeeded, Copy does nothing.
 */
#include "platform/GlxPartCopy.h"

#include <GL/glx.h>

#include <cstring>

namespace platform {

namespace {

// Whether the space-separated list names the extension as a whole word.
bool Lists(const char* list, const char* name) {
  // A hit inside a longer name is passed over and the search goes on behind it.
  const size_t n = std::strlen(name);
  for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

template <typename F>
F Load(void* (*loader)(const char*), const char* name) {
  return reinterpret_cast<F>(loader(name));
}

}  // namespace

bool GlxPartCopy::Find(void* (*loader)(const char* name)) {
  auto currentContext = Load<GLXContext (*)()>(loader, "glXGetCurrentContext");
  auto queryContext = Load<int (*)(Display*, GLXContext, int, int*)>(loader, "glXQueryContext");
  auto extensions = Load<const char* (*)(Display*, int)>(loader, "glXQueryExtensionsString");
  auto currentDisplay = Load<Display* (*)()>(loader, "glXGetCurrentDisplay");
  auto currentDrawable = Load<GLXDrawable (*)()>(loader, "glXGetCurrentDrawable");
  auto copy = Load<void (*)(Display*, GLXDrawable, int, int, int, int)>(loader, "glXCopySubBufferMESA");
  // The lookup may return a pointer even for a function the screen lacks, so the extension list
  // below decides.
  if (!currentContext || !queryContext || !extensions || !currentDisplay || !currentDrawable || !copy) return false;
  GLXContext context = currentContext();
  Display* display = currentDisplay();
  int screen = 0;
  if (!context || !display || currentDrawable() == 0 ||
      queryContext(display, context, GLX_SCREEN, &screen) != Success ||
      !Lists(extensions(display, screen), "GLX_MESA_copy_sub_buffer"))
    return false;
  // Stored only after every check, so the three pointers are set together.
  mCurrentDisplay = currentDisplay;
  mCurrentDrawable = currentDrawable;
  mCopySubBuffer = copy;
  return true;
}

// Display and drawable are asked for on each call, so the copy follows whichever drawable is
// current.
void GlxPartCopy::Copy(int x, int y, int width, int height) const {
  if (mCopySubBuffer && width > 0 && height > 0) mCopySubBuffer(mCurrentDisplay(), mCurrentDrawable(), x, y, width, height);
}

}  // namespace platform
