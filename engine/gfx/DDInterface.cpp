/*
 * Sizes a screen image from the application's dimensions, fills it with the background colour and
 * presents it to a window. Redraw returns false until an Init has made the image; a later Init
 * keeps the same image object and creates it again at the current size.
 */
#include "engine/gfx/DDInterface.h"

#include <algorithm>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/Window.h"

namespace Nimb {

DDInterface::DDInterface(NimbAppBase* theApp) : NativeDisplay(MakeNativeDisplay32()), mApp(theApp) {}

DDInterface::~DDInterface() { mScreenImage.reset(); }

int DDInterface::Init(platform::WindowHandle theWindow, bool isWindowed) {
  mWindow = theWindow;
  mIsWindowed = isWindowed;
  mWidth = mApp->mWidth;
  mHeight = mApp->mHeight;
  int cw = mWidth, ch = mHeight;
  // Without a window the query is skipped, and cw and ch keep the application's size. A failure
  // here leaves any earlier screen image as it was.
  if (theWindow != platform::kNoWindow && !platform::GetClientSize(theWindow, cw, ch)) {
    mErrorString = "the window does not exist";
    return RESULT_FAIL;
  }
  // An 800x600 application over a 1920x1080 client area gets an 800x600 display when windowed and
  // 1920x1080 otherwise.
  mDisplayWidth = isWindowed ? mWidth : cw;
  mDisplayHeight = isWindowed ? mHeight : ch;
  mPresentationX = 0, mPresentationY = 0;
  mPresentationWidth = mDisplayWidth, mPresentationHeight = mDisplayHeight;
  // The display's rate within what the frame pacing accepts; unknown rates count as 60 Hz.
  int rate = platform::DisplayRefreshRate(theWindow);
  mRefreshRate = static_cast<uint32_t>(rate >= 60 && rate <= 100 ? rate : 60);
  // Whole milliseconds, rounded down: 60 Hz gives 16, 75 gives 13. The range check above also
  // keeps the divisor from being zero.
  mMillisecondsPerFrame = 1000 / mRefreshRate;
  if (!mScreenImage) mScreenImage.reset(new MemoryImage(mApp));
  mScreenImage->Create(std::max(mWidth, 1), std::max(mHeight, 1));
  uint32_t* bits = mScreenImage->GetBits();
  std::fill(bits, bits + static_cast<size_t>(mScreenImage->mWidth) * static_cast<size_t>(mScreenImage->mHeight),
            mBackgroundColor);
  mScreenImage->BitsChanged();
  mErrorString.clear();
  return RESULT_OK;
}

bool DDInterface::Redraw() {
  if (!mScreenImage) return false;
  // Counts attempts, so it goes up even when PresentFrame fails.
  ++mPresentCount;
  return platform::PresentFrame(mWindow, mScreenImage->GetBits(), mScreenImage->mWidth, mScreenImage->mHeight,
                                mScreenImage->mWidth);
}

bool DDInterface::SetCursorImage(Image* theImage) {
  // Compares pointers only: the same image with altered pixels counts as unchanged.
  if (theImage == mCursorImage) return false;
  mCursorImage = theImage;
  return true;
}

std::string DDInterface::ResultToString(int theResult) {
  switch (theResult) {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
  }
}

}  // namespace Nimb
