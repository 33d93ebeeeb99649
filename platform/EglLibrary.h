#pragma once
// EGL, opened when a context first needs it rather than linked into the program: a program that
// draws in software all its life then maps no GL library at all (EGL brings the GL dispatch
// library with it, and its first display the driver, tens of megabytes).
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform {

struct EglFunctions {
  PFNEGLGETPROCADDRESSPROC GetProcAddress = nullptr;
  PFNEGLINITIALIZEPROC Initialize = nullptr;
  PFNEGLTERMINATEPROC Terminate = nullptr;
  PFNEGLBINDAPIPROC BindAPI = nullptr;
  PFNEGLCREATECONTEXTPROC CreateContext = nullptr;
  PFNEGLDESTROYCONTEXTPROC DestroyContext = nullptr;
  PFNEGLMAKECURRENTPROC MakeCurrent = nullptr;
  PFNEGLGETCURRENTCONTEXTPROC GetCurrentContext = nullptr;
  PFNEGLGETCURRENTDISPLAYPROC GetCurrentDisplay = nullptr;
  PFNEGLGETCURRENTSURFACEPROC GetCurrentSurface = nullptr;
  PFNEGLQUERYSURFACEPROC QuerySurface = nullptr;
  PFNEGLCHOOSECONFIGPROC ChooseConfig = nullptr;
  PFNEGLGETCONFIGATTRIBPROC GetConfigAttrib = nullptr;
};

// The library's functions, opened at the first call and kept for the process; null when the
// library is not installed or lacks one of them.
const EglFunctions* Egl();
// The same only when the library is in the process already (opened by us or by SDL): a
// question about the current EGL context needs no library that nobody has opened, as then there
// is none.
const EglFunctions* EglIfOpen();

}  // namespace platform
