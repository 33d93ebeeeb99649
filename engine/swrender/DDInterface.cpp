// The display interface: setting the display up for the window, the screen image, the pixel
// format, presenting frames and the software cursor.
#include "engine/swrender/DDInterface.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/base/DebugOutput.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/DisplaySurface.h"
#include "engine/gfx/DisplayHost.h"
#include "engine/gfx/Graphics.h"
#include "engine/swrender/DDImage.h"
#include "platform/Window.h"

namespace Nimb {

namespace {

// Copies a rectangle between two 32-bit memory images; the rectangles lie inside both. An image
// whose picture is only on its display surface is read or written there, for just the rectangle.
void CopyPixels(MemoryImage* from, int fx, int fy, MemoryImage* to, int tx, int ty, int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto onSurface = [](MemoryImage* image) {
    DDImage* dd = dynamic_cast<DDImage*>(image);
    return dd && dd->mSurface && !dd->mBits ? dd : nullptr;
  };
  if (DDImage* dd = onSurface(from)) {
    if (uint32_t* dst = to->GetBits())
      dd->ReadPixels(Rect(fx, fy, width, height), dst + size_t(ty) * size_t(to->mWidth) + size_t(tx), to->mWidth);
    return;
  }
  if (DDImage* dd = onSurface(to)) {
    if (const uint32_t* src = from->GetBits())
      dd->WritePixels(Rect(tx, ty, width, height), src + size_t(fy) * size_t(from->mWidth) + size_t(fx),
                      from->mWidth);
    return;
  }
  const uint32_t* src = from->GetBits();
  uint32_t* dst = to->GetBits();
  for (int row = 0; row < height; ++row)
    std::memcpy(dst + size_t(ty + row) * size_t(to->mWidth) + size_t(tx),
                src + size_t(fy + row) * size_t(from->mWidth) + size_t(fx), size_t(width) * 4);
}

// Where a width x height picture lands in a client area of cw x ch when fitted with its aspect
// kept (as the platform shows frames).
Rect FitInto(int width, int height, int cw, int ch) {
  const platform::ScreenRect r = platform::FitWithAspect(width, height, cw, ch);
  return Rect(r.x, r.y, r.w, r.h);
}

unsigned long U(int v) { return static_cast<unsigned long>(v); }

}  // namespace

DDInterface::DDInterface(DisplayHost* theHost) : DDInterface(theHost, std::make_unique<D3DInterface>()) {}

DDInterface::DDInterface(DisplayHost* theHost, std::unique_ptr<D3DInterface> theD3D)
    : mHost(theHost), mApp(theHost->GetDisplayImageHost()), mD3DInterface(std::move(theD3D)) {
  SetD3DHost(this);
  SetDDImageHost(this);
}

DDInterface::~DDInterface() {
  Cleanup();
  mCursorDrawer.reset();
  mD3DInterface.reset();
  if (GetD3DHost() == this) SetD3DHost(nullptr);
  if (GetDDImageHost() == this) SetDDImageHost(nullptr);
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

void DDInterface::Cleanup() {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  mInitialized = false;
  if (mD3DInterface) mD3DInterface->Cleanup();
  mOldCursorAreaImage.reset();
  mScreenImage.reset();
  ChooseRoute(false, nullptr, *this);
}

bool DDInterface::Update3DFlag(platform::WindowHandle) {
  // The application keeps its wish for 3-D in the flag itself.
  return true;
}

// Kept whole: the display's sizes, presentation rectangle, refresh rate and pixel format are
// set on it one after the other, each later one reading the earlier, and logged as they go.
int DDInterface::Init(platform::WindowHandle theWindow, bool isWindowed) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  mInitialized = false;
  Cleanup();
  Update3DFlag(theWindow);
  mSoftwareFallbackPending = false;

  mWindow = theWindow;
  const DisplayRequest request = mHost->GetDisplayRequest();
  mWidth = request.width;
  mHeight = request.height;
  mAspect.Set(mWidth, mHeight);
  const platform::ScreenRect desktop = platform::DesktopRect();
  mDesktopWidth = desktop.w;
  mDesktopHeight = desktop.h;
  mDesktopAspect.Set(std::max(mDesktopWidth, 1), std::max(mDesktopHeight, 1));
  mDisplayWidth = mWidth;
  mDisplayHeight = mHeight;
  mDisplayAspect = mAspect;
  mPresentationX = mPresentationY = 0;
  mPresentationWidth = mWidth;
  mPresentationHeight = mHeight;
  mFullscreenBits = request.fullScreenBits;
  mIsWindowed = isWindowed;
  mCursorSaved = false;

  OutputDebug(L"Application requests %4lu x %4lu [%2d:%2d]\n", U(mWidth), U(mHeight), mAspect.mNumerator,
              mAspect.mDenominator);
  if (isWindowed) {
    const Ratio& ratio = request.aspect;
    OutputDebug(L"Hack aspect is                   [%2d:%2d]\n", ratio.mNumerator, ratio.mDenominator);
    if (request.aspectCorrect && ratio.mDenominator > 0 && mAspect.mDenominator > 0 &&
        (mAspect.mNumerator * ratio.mDenominator / mAspect.mDenominator < ratio.mNumerator ||
         mAspect.mNumerator < ratio.mNumerator * mAspect.mDenominator / ratio.mDenominator)) {
      mIsWidescreen = true;
      mDisplayWidth = mHeight * ratio.mNumerator / ratio.mDenominator;
      mDisplayHeight = mHeight;
      mDisplayAspect = ratio;
      // The window grows about its centre to the wider client area.
      int x = 0, y = 0;
      if (platform::GetWindowPosition(theWindow, x, y)) {
        x -= (mDisplayWidth - mWidth) / 2;
        y -= (mDisplayHeight - mHeight) / 2;
        platform::SetClientSize(theWindow, mDisplayWidth, mDisplayHeight);
        platform::MoveAppWindow(theWindow, std::max(x, 0), std::max(y, 0));
      }
      if (request.stretchToAspect) {
        mWidth = mDisplayWidth;
        mHeight = mDisplayHeight;
        mAspect = mDisplayAspect;
        mPresentationX = mPresentationY = 0;
        mPresentationWidth = mDisplayWidth;
        mPresentationHeight = mDisplayHeight;
      } else {
        mPresentationX = (mDisplayWidth - mWidth) / 2;
        mPresentationY = 0;
        mPresentationWidth = mWidth;
        mPresentationHeight = mHeight;
      }
    }
    OutputDebug(L"Window is            %4lu x %4lu [%2d:%2d]\n", U(mDisplayWidth), U(mDisplayHeight),
                mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);
  } else {
    OutputDebug(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", U(mDesktopWidth), U(mDesktopHeight),
                mDesktopAspect.mNumerator, mDesktopAspect.mDenominator);
    OutputDebug(L"Display is           %4lu x %4lu [%2d:%2d]\n", U(mDisplayWidth), U(mDisplayHeight),
                mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);
    // Full screen covers the desktop and the picture is fitted into it, aspect kept: the
    // drawing area keeps its size and the presentation rectangle says where it shows.
    int cw = 0, ch = 0;
    if (platform::GetClientSize(theWindow, cw, ch) && cw > 0 && ch > 0) {
      const Rect fit = FitInto(mWidth, mHeight, cw, ch);
      mPresentationX = fit.x;
      mPresentationY = fit.y;
      mPresentationWidth = fit.width;
      mPresentationHeight = fit.height;
    }
  }
  OutputDebug(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", U(mWidth), U(mHeight), mAspect.mNumerator,
              mAspect.mDenominator);

  // The display's rate within what the frame pacing accepts; an unknown rate counts as 60.
  int rate = platform::DisplayRefreshRate(theWindow);
  if (rate < 60) {
    mHost->SetVSyncBroken();
    rate = 60;
  } else if (rate > 100) {
    mHost->SetVSyncBroken();
    rate = 100;
  }
  mRefreshRate = uint32_t(rate);
  mMillisecondsPerFrame = 1000 / mRefreshRate;

  if (!mIs3D) {
    mOldCursorAreaImage = std::make_unique<MemoryImage>(mApp);
    mOldCursorAreaImage->Create(std::max(mCursorWidth, 1), std::max(mCursorHeight, 1));
    mOldCursorAreaImage->SetImageMode(false, false);
  }

  // Every display here is 32-bit.
  SetPixelFormat(*this, 32, 0xFF0000, 0xFF00, 0xFF);
  mRedAddTable = MakeAddTable(mRedBits);
  mGreenAddTable = MakeAddTable(mGreenBits);
  mBlueAddTable = MakeAddTable(mBlueBits);

  SetVideoOnlyDraw(mVideoOnlyDraw);

  if (mIs3D && !mD3DInterface->Init(theWindow, mDisplayWidth, mDisplayHeight, isWindowed)) {
    mErrorString = "3D init error: " + GetD3DErrorText();
    return RESULT_3D_FAIL;
  }
  mInitialized = true;
  return RESULT_OK;
}

void DDInterface::SetVideoOnlyDraw(bool videoOnly) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  // Display surfaces are memory here, so drawing straight into video memory is a wish kept
  // but not followed: the screen image draws in software either way.
  mVideoOnlyDraw = videoOnly;
  mScreenImage.reset();
  ChooseRoute(mIs3D, nullptr, *this);
  auto screen = std::make_unique<DDImage>(this);
  if (mIs3D) {
    screen->Create(std::max(mWidth, 1), std::max(mHeight, 1));
    screen->mLockForbidden = true;
    screen->mUseVideoMemory = true;
    screen->mBits.reset();  // the device holds the picture
  } else {
    // The screen is a display surface (zero-filled: black), presented as it stands.
    platform::SurfaceDesc desc;
    desc.dwSize = 124;
    desc.dwFlags = platform::kDescCaps | platform::kDescHeight | platform::kDescWidth;
    desc.dwWidth = uint32_t(std::max(mWidth, 1));
    desc.dwHeight = uint32_t(std::max(mHeight, 1));
    desc.dwCaps = platform::kCapsVideoMemory;
    platform::DDSurface* surface = nullptr;
    if (CreateSurface(desc, &surface) == platform::kSurfaceOk) {
      screen->SetSurface(surface);
      surface->Release();  // the screen image holds its own reference
    } else {
      screen->Create(std::max(mWidth, 1), std::max(mHeight, 1));
    }
  }
  screen->SetImageMode(false, false);
  mScreenImage = std::move(screen);
  ChooseRoute(mIs3D, mScreenImage.get(), *this);
}

MemoryImage* DDInterface::GetScreenImage() { return mScreenImage.get(); }

ImageHost* DDInterface::GetApplicationHost() { return mApp; }

const int* DDInterface::GetAddTable(int channel) {
  const std::vector<int>& table = channel == 0 ? mRedAddTable : (channel == 1 ? mGreenAddTable : mBlueAddTable);
  return table.empty() ? nullptr : table.data();
}

int DDInterface::CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  return CreateDisplaySurface(*this, desc, surface);
}

void DDInterface::AddDDImage(DDImage* theImage) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  mDDImageSet.insert(theImage);
}

void DDInterface::RemoveDDImage(DDImage* theImage) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  mDDImageSet.erase(theImage);
}

void DDInterface::Remove3DData(MemoryImage* theImage) {
  if (mD3DInterface) mD3DInterface->RemoveImageTexture(theImage);
}

void DDInterface::Forget3DData(MemoryImage* theImage) {
  if (mD3DInterface) mD3DInterface->ForgetImage(theImage);
}

bool DDInterface::CopyTextureToBits(MemoryImage* theImage) {
  return mD3DInterface && mD3DInterface->CopyTextureToBits(theImage);
}

bool DDInterface::SetCursorDrawer(const CursorDrawerRef& theDrawer) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  if (theDrawer == mCursorDrawer) return false;
  mCursorDrawer = theDrawer;
  return true;
}

bool DDInterface::SetCursorImage(Image* theImage) {
  if (!theImage) return SetCursorDrawer(CursorDrawerRef());
  return SetCursorDrawer(std::make_shared<CursorImageDrawer>(theImage));
}

bool DDInterface::SetCursorPos(int x, int y) {
  // Client coordinates to drawing-area pixels, through the presentation rectangle.
  int bx = x, by = y;
  if (mPresentationWidth > 0 && mPresentationHeight > 0) {
    bx = int(int64_t(x - mPresentationX) * mWidth / mPresentationWidth);
    by = int(int64_t(y - mPresentationY) * mHeight / mPresentationHeight);
  }
  const bool moved = bx != mCursorX.load() || by != mCursorY.load();
  mCursorX = bx;
  mCursorY = by;
  // The cursor is drawn into each frame: a move shows with the next one.
  return moved && mCursorDrawer != nullptr;
}

void DDInterface::DrawCursor(MemoryImage* theTarget) {
  if (!mCursorDrawer || !mOldCursorAreaImage || !theTarget) {
    mCursorSaved = false;
    return;
  }
  const int cw = mCursorWidth, ch = mCursorHeight;
  const Rect cursor(mCursorDrawnX - cw / 2, mCursorDrawnY - ch / 2, cw, ch);
  const Rect clipped = cursor.Intersection(Rect(0, 0, theTarget->mWidth, theTarget->mHeight));
  if (clipped.width <= 0 || clipped.height <= 0) {
    mCursorSaved = false;
    return;
  }
  CopyPixels(theTarget, clipped.x, clipped.y, mOldCursorAreaImage.get(), clipped.x - cursor.x, clipped.y - cursor.y,
             clipped.width, clipped.height);
  mCursorSaved = true;
  Graphics g(theTarget);
  mCursorDrawer->Draw(&g, mCursorDrawnX, mCursorDrawnY);
}

Rect DDInterface::CursorArea(int x, int y) const {
  int cw = mCursorWidth, ch = mCursorHeight;
  if (auto* drawer = dynamic_cast<CursorImageDrawer*>(mCursorDrawer.get()); drawer && drawer->mImage)
    cw = std::max(cw, drawer->mImage->GetWidth()), ch = std::max(ch, drawer->mImage->GetHeight());
  return Rect(x - cw / 2, y - ch / 2, cw, ch);
}

void DDInterface::RestoreOldCursorArea(MemoryImage* theTarget) {
  if (!mCursorSaved || !mOldCursorAreaImage || !theTarget) return;
  const int cw = mCursorWidth, ch = mCursorHeight;
  const Rect cursor(mCursorDrawnX - cw / 2, mCursorDrawnY - ch / 2, cw, ch);
  const Rect clipped = cursor.Intersection(Rect(0, 0, theTarget->mWidth, theTarget->mHeight));
  CopyPixels(mOldCursorAreaImage.get(), clipped.x - cursor.x, clipped.y - cursor.y, theTarget, clipped.x, clipped.y,
             clipped.width, clipped.height);
  theTarget->BitsChanged();
  mCursorSaved = false;
}

bool DDInterface::Redraw(const DirtyRects* changed) {
  std::lock_guard<std::recursive_mutex> lock(DisplayLock());
  if (!mInitialized || !mScreenImage) return false;
  mInRedraw = true;
  if (mIs3D) {
    if (!mD3DInterface || !mD3DInterface->HasDevice()) {
      mInRedraw = false;
      return false;
    }
    // A failure recorded since the last frame stops 3-D presenting; the application then goes
    // on in software rather than leaving the screen as it is for good.
    if (!GetD3DErrorText().empty()) {
      mInRedraw = false;
      mIs3D = false;
      ChooseRoute(false, nullptr, *this);
      mSoftwareFallbackPending = true;
      return false;
    }
    if (mCursorDrawer) {
      Graphics g(mScreenImage.get());
      mCursorDrawer->Draw(&g, mCursorX, mCursorY);
    }
    ++mPresentCount;
    return mD3DInterface->Flush();
  }
  // The cursor is drawn in and taken out again so that the screen image keeps the widgets'
  // picture. A frame sent in parts sends the cursor's place in the frame shown before too (the
  // screen image holds the widgets there again) and its place in this one.
  mCursorDrawnX = mCursorX;
  mCursorDrawnY = mCursorY;
  DrawCursor(mScreenImage.get());
  const Rect cursorArea = mCursorSaved ? CursorArea(mCursorDrawnX, mCursorDrawnY) : Rect();
  std::array<platform::ScreenRect, DirtyRects::kMaxParts> parts;
  int count = 0;
  if (changed) {
    DirtyRects sent = *changed;
    sent.Add(mShownCursorArea);
    sent.Add(cursorArea);
    for (const Rect& r : sent) parts[size_t(count++)] = platform::ScreenRect{r.x, r.y, r.width, r.height};
  }
  mShownCursorArea = cursorArea;
  DDImage* screen = mScreenImage.get();
  auto present = [&](const void* pixels, int pitchBytes, platform::SurfaceFormat format) {
    return changed ? platform::PresentSurfaceFrameParts(mWindow, pixels, screen->mWidth, screen->mHeight, pitchBytes,
                                                        format, parts.data(), count)
                   : platform::PresentSurfaceFrame(mWindow, pixels, screen->mWidth, screen->mHeight, pitchBytes, format);
  };
  bool shown = false;
  if (screen->mSurface && screen->LockSurface()) {
    shown = present(screen->mLockedDescription.lpSurface, screen->mLockedDescription.lPitch, screen->mSurface->Format());
    screen->UnlockSurface();
  } else if (const uint32_t* bits = screen->GetBits()) {
    shown = present(bits, screen->mWidth * 4, platform::SurfaceFormat::ARGB8888);
  }
  if (mCursorSaved) {
    RestoreOldCursorArea(mScreenImage.get());
    mCursorSaved = true;
  }
  mInRedraw = false;
  ++mPresentCount;
  if (!shown) mErrorString = "Redraw Windowed: the frame could not be shown";
  return shown;
}

bool DDInterface::IsMinimized() { return mHost->IsDisplayMinimized(); }

bool DDInterface::WaitForVSync() { return mHost->DisplayWaitsForVSync(); }

bool DDInterface::IsWireframe() { return mHost->IsDisplayWireframe(); }

void DDInterface::AddTriangles(int count) { mHost->AddDisplayTriangles(count); }

void DDInterface::AddDrawCalls(int count) { mHost->AddDisplayDrawCalls(count); }

std::recursive_mutex& DDInterface::DisplayLock() { return mHost->GetDisplayLock(); }

D3DInterface* DDInterface::CurrentD3DInterface() { return mD3DInterface.get(); }

void DDInterface::RegistryWriteString(const std::string& valuePath, const std::string& value) {
  mHost->DisplayRegistryWrite(valuePath, value);
}

}  // namespace Nimb
