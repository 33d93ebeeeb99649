#include "platform/XShmWindowPut.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Xlib's error handler is one for the process: ours notes errors on our connections and hands
// every other one to the handler it replaced (SDL's).
XErrorHandler replacedHandler = nullptr;
std::vector<Display*> ourDisplays;
std::vector<Display*> failedDisplays;

int NoteError(Display* display, XErrorEvent* error) {
  if (std::find(ourDisplays.begin(), ourDisplays.end(), display) == ourDisplays.end())
    return replacedHandler ? replacedHandler(display, error) : 0;
  if (std::find(failedDisplays.begin(), failedDisplays.end(), display) == failedDisplays.end())
    failedDisplays.push_back(display);
  return 0;
}

void Watch(Display* display) {
  if (ourDisplays.empty()) replacedHandler = XSetErrorHandler(NoteError);
  ourDisplays.push_back(display);
}

void Unwatch(Display* display) {
  ourDisplays.erase(std::remove(ourDisplays.begin(), ourDisplays.end(), display), ourDisplays.end());
  failedDisplays.erase(std::remove(failedDisplays.begin(), failedDisplays.end(), display), failedDisplays.end());
  if (!ourDisplays.empty()) return;
  // Put back only if nobody replaced ours meanwhile.
  XErrorHandler current = XSetErrorHandler(replacedHandler);
  if (current != NoteError) XSetErrorHandler(current);
  replacedHandler = nullptr;
}

bool Failed(Display* display) {
  return std::find(failedDisplays.begin(), failedDisplays.end(), display) != failedDisplays.end();
}

// A server on another machine cannot see our memory.
bool IsLocal(const char* name) { return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0); }

}  // namespace

struct XShmWindowPut::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  int completionType = 0;
  GC gc = nullptr;
  XShmSegmentInfo segments[OwedParts::kImages] = {};
  XImage* images[OwedParts::kImages] = {};
};

std::unique_ptr<XShmWindowPut> XShmWindowPut::Start(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const char* name = DisplayString(info.info.x11.display);
  if (!IsLocal(name)) return nullptr;
  auto x = std::make_unique<Connection>();
  // Our own connection: SDL's event pump would take our completion events off its own.
  x->display = XOpenDisplay(name);
  if (!x->display) return nullptr;
  x->window = info.info.x11.window;
  XWindowAttributes a;
  const bool usable = XShmQueryExtension(x->display) && XGetWindowAttributes(x->display, x->window, &a) &&
                      (a.depth == 24 || a.depth == 32) && a.visual->red_mask == 0xff0000 &&
                      a.visual->green_mask == 0xff00 && a.visual->blue_mask == 0xff;
  if (!usable) {
    XCloseDisplay(x->display);
    return nullptr;
  }
  x->visual = a.visual;
  x->depth = a.depth;
  x->completionType = XShmGetEventBase(x->display) + ShmCompletion;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  Watch(x->display);
  std::unique_ptr<XShmWindowPut> put(new XShmWindowPut(std::move(x)));
  if (!put->MakeImages(width, height)) return nullptr;
  return put;
}

XShmWindowPut::XShmWindowPut(std::unique_ptr<Connection> x) : mX(std::move(x)) {}

XShmWindowPut::~XShmWindowPut() {
  FreeImages();
  XFreeGC(mX->display, mX->gc);
  XSync(mX->display, False);
  Unwatch(mX->display);
  XCloseDisplay(mX->display);
}

bool XShmWindowPut::MakeImages(int width, int height) {
  mWidth = width, mHeight = height;
  mOwed.Resized(width, height);
  for (int i = 0; i < OwedParts::kImages; ++i) {
    XShmSegmentInfo& segment = mX->segments[i];
    XImage* image =
        XShmCreateImage(mX->display, mX->visual, unsigned(mX->depth), ZPixmap, nullptr, &segment, unsigned(width), unsigned(height));
    if (!image) return false;
    mX->images[i] = image;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) return false;
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * unsigned(height), IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    void* memory = shmat(segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(segment.shmid, IPC_RMID, nullptr);
      segment.shmid = -1;
      return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = False;
    XShmAttach(mX->display, &segment);
    XSync(mX->display, False);
    // Marked for removal once both sides hold it: it goes with the last of them, even if we die.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (Failed(mX->display)) return false;
  }
  return true;
}

void XShmWindowPut::FreeImages() {
  for (int i = 0; i < OwedParts::kImages; ++i) {
    XShmSegmentInfo& segment = mX->segments[i];
    if (XImage* image = mX->images[i]) {
      if (segment.shmaddr) {
        XShmDetach(mX->display, &segment);
        shmdt(segment.shmaddr);
      }
      image->data = nullptr;
      XDestroyImage(image);
    }
    segment = XShmSegmentInfo{};
    mX->images[i] = nullptr;
  }
  // The server reads a detached image's last puts before it lets the memory go.
  XFlush(mX->display);
}

void XShmWindowPut::TakeCompletions() {
  // XPending reads what has arrived without waiting for more.
  while (XPending(mX->display) > 0) {
    XEvent event;
    XNextEvent(mX->display, &event);
    if (event.type != mX->completionType) continue;
    const ShmSeg done = reinterpret_cast<XShmCompletionEvent&>(event).shmseg;
    for (int i = 0; i < OwedParts::kImages; ++i)
      if (mX->images[i] && mX->segments[i].shmseg == done) mOwed.Returned(i);
  }
}

bool XShmWindowPut::AllImagesHeld() const {
  for (int i = 0; i < OwedParts::kImages; ++i)
    if (!mOwed.IsHeld(i)) return false;
  return true;
}

void XShmWindowPut::WaitForAnImage() {
  // Parts kept for a later frame reach the window only if one comes: a screen with nothing more
  // to draw (a pause, a still menu) would go on showing the frame before. So a frame that finds
  // the server two frames behind waits for it, a while; only a server that stays stuck past that
  // leaves the parts owed.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitMs);
  while (AllImagesHeld() && !Failed(mX->display)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd ready{ConnectionNumber(mX->display), POLLIN, 0};
    poll(&ready, 1, int(left.count()));
    TakeCompletions();
  }
}

void XShmWindowPut::ReadPart(const GLFunctions& gl, int image, const Rect3D& part) {
  XImage* to = mX->images[image];
  const int w = part.right - part.left, h = part.bottom - part.top;
  const int top = mHeight - part.bottom;  // the part's top row in the image, whose rows run down
  char* first = to->data + size_t(top) * unsigned(to->bytes_per_line) + size_t(part.left) * 4;
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, to->bytes_per_line / 4);
  gl.ReadPixels(part.left, part.top, w, h, GL_BGRA, GL_UNSIGNED_BYTE, first);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The rows came bottom first.
  const size_t rowBytes = size_t(w) * 4;
  for (int r = 0; r < h / 2; ++r)
    std::swap_ranges(first + size_t(r) * unsigned(to->bytes_per_line), first + size_t(r) * unsigned(to->bytes_per_line) + rowBytes,
                     first + size_t(h - 1 - r) * unsigned(to->bytes_per_line));
}

bool XShmWindowPut::Show(const GLFunctions& gl, const ScreenRect* parts, int count, int width, int height) {
  if (Failed(mX->display)) return false;
  if (width != mWidth || height != mHeight) {
    FreeImages();
    if (!MakeImages(width, height)) return false;
  }
  mOwed.Owe(parts, count);
  TakeCompletions();
  if (!mOwed.Owed().IsEmpty()) WaitForAnImage();
  ChangedParts send;
  const int image = mOwed.Take(&send);
  if (image < 0) return true;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (const Rect3D& part : send) {
    ReadPart(gl, image, part);
    // Only the last put asks for its completion: the server does a connection's puts in order.
    const bool last = &part == send.end() - 1;
    const int top = height - part.bottom;
    XShmPutImage(mX->display, mX->window, mX->gc, mX->images[image], part.left, top, part.left, top,
                 unsigned(part.right - part.left), unsigned(part.bottom - part.top), last ? True : False);
  }
  XFlush(mX->display);
  return !Failed(mX->display);
}

}  // namespace platform
