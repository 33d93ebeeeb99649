#pragma once
// Stand-in for the display interface until the display is built: it sizes the drawing area
// to the window, takes the display's refresh rate, and presents a plain background through
// the platform's window. The display replaces this file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinMessages.h"

namespace Nimb {

class Image;
class MemoryImage;
class NimbAppBase;

class DDInterface {
 public:
  enum {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
  };

  explicit DDInterface(NimbAppBase* theApp);
  virtual ~DDInterface() = default;

  // Sets the display up for the window; a result code above.
  virtual int Init(platform::WindowHandle theWindow, bool isWindowed);
  // Shows the finished frame; false when it could not be shown.
  virtual bool Redraw();
  // Gives up any display mode change (none is made here).
  virtual void RestoreDisplayMode() {}
  virtual void SetVideoOnlyDraw(bool videoOnly) { mVideoOnlyDraw = videoOnly; }
  // The cursor picture drawn by the display; true when it changed. No pictures yet.
  virtual bool SetCursorImage(Image* theImage);
  virtual void Remove3DData(MemoryImage* /*theImage*/) {}
  // The image every frame is drawn into; none until the images exist.
  virtual MemoryImage* GetScreenImage() { return nullptr; }

  static std::string ResultToString(int theResult);

  NimbAppBase* mApp;
  bool mIs3D = false;
  bool mVideoOnlyDraw = false;
  platform::WindowHandle mWindow = platform::kNoWindow;
  bool mIsWindowed = true;
  int mWidth = 0, mHeight = 0;                // the drawing area
  int mDisplayWidth = 0, mDisplayHeight = 0;  // the client area
  int mPresentationX = 0, mPresentationY = 0, mPresentationWidth = 0, mPresentationHeight = 0;
  uint32_t mRefreshRate = 60;
  uint32_t mMillisecondsPerFrame = 16;
  int mCursorWidth = 64, mCursorHeight = 64;
  Image* mCursorImage = nullptr;
  std::string mErrorString;
  uint32_t mBackgroundColor = 0xFF2F5D34;  // a quiet field green
  std::vector<uint32_t> mFrame;
  int mPresentCount = 0;
};

}  // namespace Nimb
