#pragma once
// Sending a part of a GLX window's back buffer to the window without a swap
// (GLX_MESA_copy_sub_buffer). A software rasterizer's swap sends the whole window through the X
// server every frame; a frame that changed a sprite then costs the window's 800 x 600 pixels.
struct _XDisplay;  // Xlib's Display

namespace platform {

class GlxPartCopy {
 public:
  // Looks at the context current on this thread through the loader (GLX's own lookup): true
  // when it is a GLX context whose screen offers the copy.
  bool Find(void* (*loader)(const char* name));
  // Sends the part (window pixels, rows counted upwards from the bottom) of the current
  // drawable's back buffer to the window; the back buffer keeps its pixels.
  void Copy(int x, int y, int width, int height) const;

 private:
  // GLX's own entry points (a drawable is an X id, an unsigned long).
  _XDisplay* (*mCurrentDisplay)() = nullptr;
  unsigned long (*mCurrentDrawable)() = nullptr;
  void (*mCopySubBuffer)(_XDisplay* display, unsigned long drawable, int x, int y, int w, int h) = nullptr;
};

}  // namespace platform
