/*
 * Fills the table in list order and stops at the first entry point the loader returns null for,
 * leaving that member null and later ones untouched.
 */
#include "platform/GLFunctions.h"

namespace platform {

bool GLFunctions::Load(void* (*loader)(const char*), const char** missing) {
#define GV_GL_LOAD(type, name)                                   \
  name = reinterpret_cast<type>(loader("gl" #name));             \
  if (!name) {                                                   \
    if (missing) *missing = "gl" #name;                          \
    return false;                                                \
  }
  GV_GL_FUNCTIONS(GV_GL_LOAD)
#undef GV_GL_LOAD
  return true;
}

}  // namespace platform
