#pragma once
// Stand-in for the display interface until the display is built: a 32-bit display whose
// screen image is a memory image of the drawing area's size, cleared to a plain background
// and presented through the platform's window; it takes the display's refresh rate. The
// display replaces this file.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/NativeDisplay.h"

#include "platform/WinMessages.h"

namespace Nimb {

class Image;
class MemoryImage;
class NimbAppBase;

class DDInterface : public NativeDisplay {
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
  ~DDInterface() override;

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
  // The image every frame is drawn into (none before the first Init).
  virtual MemoryImage* GetScreenImage() { return mScreenImage.get(); }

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
  std::unique_ptr<MemoryImage> mScreenImage;
  int mPresentCount = 0;
};

}  // namespace Nimb
