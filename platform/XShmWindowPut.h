#pragma once
// Shows parts of an OpenGL window's back buffer by reading them into shared memory the X server
// reads from (MIT-SHM), on a connection of our own, two images in turn: a frame waits for the
// server only when it still holds both. A copy through GLX waits for the server's answer to each
// copy, up to tens of milliseconds on a busy machine while the copy itself costs one or two.
#include <memory>

#include "platform/GLFunctions.h"
#include "platform/OwedParts.h"
#include "platform/Window.h"

struct SDL_Window;

namespace platform {

class XShmWindowPut {
 public:
  // Null unless the window is on a local X display whose server shares memory with us, in a
  // visual whose pixels are the bytes blue, green, red, pad (24 or 32 bits deep).
  static std::unique_ptr<XShmWindowPut> Start(SDL_Window* window, int width, int height);
  ~XShmWindowPut();
  XShmWindowPut(const XShmWindowPut&) = delete;
  XShmWindowPut& operator=(const XShmWindowPut&) = delete;

  // Sends the parts (window pixels, rows counted upwards) of the current context's back buffer
  // to the window of the given size. While the server holds both images it waits for one, up to
  // kLongestWaitMs, then keeps the parts for the next frame. False after an X error on our
  // connection: the window must be shown otherwise.
  bool Show(const GLFunctions& gl, const ScreenRect* parts, int count, int width, int height);

 private:
  struct Connection;
  explicit XShmWindowPut(std::unique_ptr<Connection> x);
  bool MakeImages(int width, int height);
  void FreeImages();
  static constexpr int kLongestWaitMs = 100;
  void TakeCompletions();
  bool AllImagesHeld() const;
  void WaitForAnImage();
  void ReadPart(const GLFunctions& gl, int image, const Rect3D& part);

  std::unique_ptr<Connection> mX;
  OwedParts mOwed;
  int mWidth = 0, mHeight = 0;
};

}  // namespace platform
