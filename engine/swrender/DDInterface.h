#pragma once
// The engine's display interface. It sets the display up for the application's window, keeps
// the display's pixel format for the software blitters, owns the screen image every frame is
// drawn into, and presents each finished frame with the software cursor drawn in. In software
// the screen image sits on a 32-bit X888 display surface shown through the window's streaming
// texture; in 3-D mode it hands its drawing to the 3-D path, whose device shows the frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ratio.h"
#include "engine/gfx/CursorDrawer.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/DirtyRects.h"
#include "engine/gfx/NativeDisplay.h"
#include "engine/gfx/Rect.h"
#include "engine/swrender/DDImageHost.h"
#include "platform/WinMessages.h"

namespace Nimb {

class D3DInterface;
class DDImage;
class Image;
class MemoryImage;
class DisplayHost;
class ImageHost;

class DDInterface : public NativeDisplay, public D3DHost, public DDImageHost {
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

  // The 3-D path draws through the OpenGL device unless another is given.
  explicit DDInterface(DisplayHost* theHost);
  DDInterface(DisplayHost* theHost, std::unique_ptr<D3DInterface> theD3D);
  ~DDInterface() override;
  DDInterface(const DDInterface&) = delete;
  DDInterface& operator=(const DDInterface&) = delete;

  // Sets the display up for the window; a result code above.
  virtual int Init(platform::WindowHandle theWindow, bool isWindowed);
  virtual void Cleanup();
  // Shows the finished frame; false when it could not be shown. changed, where given, holds
  // every pixel that changed since the frame shown before: in software only those parts, and
  // the cursor's old and new places, are sent to the window.
  virtual bool Redraw(const DirtyRects* changed = nullptr);
  // Gives up any display mode change (none is made: full screen covers the desktop).
  virtual void RestoreDisplayMode() {}
  virtual void SetVideoOnlyDraw(bool videoOnly);
  bool Update3DFlag(platform::WindowHandle theWindow);
  // The drawer of the cursor picture; true when it changed (the application redraws then).
  bool SetCursorDrawer(const CursorDrawerRef& theDrawer);
  virtual bool SetCursorImage(Image* theImage);
  // The pointer's position in the window's client area; true when the cursor is to be drawn
  // somewhere else than in the last frame.
  bool SetCursorPos(int x, int y);
  virtual void Remove3DData(MemoryImage* theImage);
  // Drops an image's textures without keeping its pixels (the image is going away).
  void Forget3DData(MemoryImage* theImage);
  bool CopyTextureToBits(MemoryImage* theImage);
  // The image every frame is drawn into (none before the first Init).
  virtual MemoryImage* GetScreenImage();
  DDImage* GetDDScreenImage() { return mScreenImage.get(); }
  D3DInterface* GetD3DInterface() override { return mD3DInterface.get(); }
  void AddDDImage(DDImage* theImage) override;
  void RemoveDDImage(DDImage* theImage) override;

  // What the images over display surfaces ask of the display.
  ImageHost* GetApplicationHost() override;
  const NativeDisplay& GetDisplayFormat() override { return *this; }
  const int* GetAddTable(int channel) override;
  // A surface in the display's format, made under the display lock.
  int CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) override;

  static std::string ResultToString(int theResult);

  // The software cursor's steps on the memory screen: save what lies under the cursor and draw
  // it, and put the saved pixels back.
  void DrawCursor(MemoryImage* theTarget);
  void RestoreOldCursorArea(MemoryImage* theTarget);
  // What a cursor drawn with its hot spot at (x, y) covers: the saved area, or the drawer's
  // picture (centred on the hot spot) where that is larger.
  Rect CursorArea(int x, int y) const;

  // What the 3-D path asks of the application.
  bool IsMinimized() override;
  bool WaitForVSync() override;
  bool IsWireframe() override;
  void AddTriangles(int count) override;
  void AddDrawCalls(int count) override;
  std::recursive_mutex& DisplayLock() override;  // for the 3-D path and the images alike
  D3DInterface* CurrentD3DInterface() override;
  void RegistryWriteString(const std::string& valuePath, const std::string& value) override;

  DisplayHost* mHost;
  ImageHost* mApp;  // the host the display's own images register with
  std::unique_ptr<D3DInterface> mD3DInterface;
  // The application's wish until Init, then what the display runs; its images follow the route
  // chosen when the display was made (Init) or fell back to software.
  bool mIs3D = false;
  std::atomic<bool> mInRedraw{false};
  platform::WindowHandle mWindow = platform::kNoWindow;
  bool mIsWindowed = true;
  int mWidth = 0, mHeight = 0;  // the drawing area
  Ratio mAspect;
  int mDesktopWidth = 0, mDesktopHeight = 0;
  Ratio mDesktopAspect;
  bool mIsWidescreen = false;  // the window was widened to the application's aspect ratio
  int mDisplayWidth = 0, mDisplayHeight = 0;
  Ratio mDisplayAspect;
  // Where the drawing area is shown in the client area.
  int mPresentationX = 0, mPresentationY = 0, mPresentationWidth = 0, mPresentationHeight = 0;
  int mFullscreenBits = 32;
  uint32_t mRefreshRate = 60;
  uint32_t mMillisecondsPerFrame = 16;
  std::vector<int> mRedAddTable, mGreenAddTable, mBlueAddTable;
  bool mInitialized = false;
  std::unique_ptr<DDImage> mScreenImage;
  std::set<DDImage*> mDDImageSet;
  bool mVideoOnlyDraw = false;
  int mCursorWidth = 64, mCursorHeight = 64;
  std::atomic<int> mCursorX{0}, mCursorY{0};  // in drawing-area pixels
  int mCursorDrawnX = 0, mCursorDrawnY = 0;
  CursorDrawerRef mCursorDrawer;
  bool mCursorSaved = false;
  Rect mShownCursorArea;  // where the window shows a cursor drawn into the last frame
  std::unique_ptr<MemoryImage> mOldCursorAreaImage;
  std::string mErrorString;
  // A recorded 3-D failure stopped the 3-D display: the application goes on in software.
  bool mSoftwareFallbackPending = false;
  int mPresentCount = 0;
};

}  // namespace Nimb
