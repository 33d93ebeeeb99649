// The developer keys and the statistics overlays drawn over the frame. They exist in
// developers' builds only: release builds answer every key with "not handled" and never
// build an overlay.
#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/app/DebugOverlay.h"
#include "engine/app/NimbAppBase.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/ModVal.h"
#include "engine/base/StringUtil.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/gfx/TextureData.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {
using namespace platform;

namespace {

// Takes ints alone and cuts the text at 127 characters. Arguments the format does not use are
// ignored.
std::string Printf(const char* format, int a, int b = 0, int c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::unique_ptr<SysFont> OverlayFont() { return std::make_unique<SysFont>("Tahoma", 8); }

// The value is narrowed to int, so callers divide bytes down to KB first. The copy to char keeps
// only characters that fit in one byte.
std::string Thousands(int64_t value) {
  const std::wstring w = FormatThousands(static_cast<int>(value));
  return std::string(w.begin(), w.end());
}

}  // namespace

// Sound figures stay 0 without a sound manager. GetInstanceStats fills all, free, playing, while
// the line prints all, playing, free, so the arguments are reordered there.
std::vector<std::string> NimbAppBase::StatisticsLines() {
  int all = 0, freeChannels = 0, playing = 0, sounds = 0;
  if (mSoundManager) {
    mSoundManager->GetInstanceStats(all, freeChannels, playing);
    sounds = mSoundManager->GetNumSounds();
  }
  return {
      Printf("FPS: %d", mDebugOverlays->framesPerSecond),
      Printf("n_triangles: %d", mMaxDrawStatTriangles),
      Printf("n_texles: %d", static_cast<int>(mMaxDrawStatTexels)),
      Printf("n_pixels: %d", static_cast<int>(mMaxDrawStatPixels)),
      Printf("n_dp: %d", mMaxDrawStatCalls),
      Printf("c(a, p, f): %d, %d, %d", all, playing, freeChannels),
      Printf("snds: %d/ %d", sounds, 512),
      Printf("memory (MB): %d / peak: %d", GetMemoryUsageMB(), GetPeakMemoryUsageMB()),
      Printf("mem free (MB): %d", GetAvailablePhysicalMemoryMB()),
  };
}

// Must run once per drawn frame, because each call counts as one. The text is redrawn about once a
// second, or at once after a reset request.
void NimbAppBase::BuildStatisticsOverlay() {
  DebugOverlays& o = *mDebugOverlays;
  ++o.frameCounter;
  if (!o.statsFont) o.statsFont = OverlayFont();
  DebugOverlays::EnsureImage(o.overlay, this, 150, 8 * o.statsFont->GetHeight() + 32);
  if (o.frameTimer.GetDuration() < 1000 && !o.resetRequested) return;
  o.frameTimer.Stop();
  // After a reset the frames counted do not cover a full interval, so 0 is shown until the next
  // second gives a real rate.
  if (o.resetRequested) {
    o.resetRequested = false;
    o.framesPerSecond = 0;
  } else {
    o.framesPerSecond = OverlayFrameRate(o.frameCounter, o.frameTimer.GetDuration());
  }
  o.frameTimer.Start();
  o.frameCounter = 0;
  DebugOverlays::DrawLines(o.overlay.get(), o.statsFont.get(), StatisticsLines());
  o.changed = true;
}

// Shares the overlay image with the statistics, at a different size, and redraws on each call with
// no timer.
void NimbAppBase::BuildMousePositionOverlay(int x, int y) {
  DebugOverlays& o = *mDebugOverlays;
  if (!o.mouseFont) o.mouseFont = OverlayFont();
  DebugOverlays::EnsureImage(o.overlay, this, 50, o.mouseFont->GetHeight() + 4);
  DebugOverlays::DrawLines(o.overlay.get(), o.mouseFont.get(), {Printf("%d,%d", x, y)});
  o.changed = true;
}

void NimbAppBase::BuildDemoTimeOverlay() {
  DebugOverlays& o = *mDebugOverlays;
  if (!o.demoFont) o.demoFont = OverlayFont();
  DebugOverlays::EnsureImage(o.demoTime, this, 50, o.demoFont->GetHeight() + 4);
  const uint32_t now = GetTickCount();
  // The wait follows the playback speed: at a multiplier of 0.25 the text is renewed every 4000
  // ms, at 2 every 500 ms, which is one second of demo time either way.
  if (static_cast<double>(now - o.lastDemoRefresh) < 1000.0 / mUpdateMultiplier) return;
  o.lastDemoRefresh = now;
  DebugOverlays::DrawLines(o.demoTime.get(), o.demoFont.get(),
                           {OverlayDemoTime(mDemoLength - mUpdateCount, mFrameTime)});
  o.changed = true;
}

// The builders set changed when they draw new text; it is read and cleared here, so one new text
// causes one full repaint. Mode 0 shows statistics, any other mode the mouse position.
void NimbAppBase::BuildDebugOverlays() {
#ifndef NDEBUG
  if (!mShowFPS) return;
  if (mShowFPSMode == 0) BuildStatisticsOverlay();
  else BuildMousePositionOverlay(mWidgetManager->lastMouseX, mWidgetManager->lastMouseY);
  if (mPlayingDemoBuffer) BuildDemoTimeOverlay();
  // A new text must reach the screen even when nothing else changed.
  if (mDebugOverlays->changed) mWidgetManager->MarkAllDirty();
  mDebugOverlays->changed = false;
#endif
}

void NimbAppBase::DrawDebugOverlays() {
#ifndef NDEBUG
  DebugOverlays& o = *mDebugOverlays;
  // Nothing is built here, so before the first build there is no overlay image to draw.
  if (!mShowFPS || !o.overlay || !mDDInterface) return;
  Image* screen = mWidgetManager->image;
  if (!screen) return;
  Graphics g(screen);
  const int ow = o.overlay->GetWidth(), oh = o.overlay->GetHeight();
  // Bottom right corner, 10 pixels in. The demo time sits 5 pixels above: with a height of 600, an
  // overlay of 100 and a demo image of 20, they start at 490 and 465.
  g.DrawImage(o.overlay.get(), mWidth - ow - 10, mHeight - oh - 10);
  if (mPlayingDemoBuffer && o.demoTime)
    g.DrawImage(o.demoTime.get(), mWidth - o.demoTime->GetWidth() - 10, mHeight - oh - o.demoTime->GetHeight() - 15);
#endif
}

void NimbAppBase::ShowVideoStats() {
  // The display reports no video memory figures here; they read 0.
  const int64_t total = 0, freeMem = 0;
  int64_t textureTotal = 0;
  std::map<int, std::pair<int, int64_t>> byFormat;
  {
    // Held just for the walk over the images and released before the message box opens.
    std::lock_guard<std::recursive_mutex> hold(mDisplayLock);
    for (MemoryImage* image : mMemoryImageSet) {
      if (!image->mTextureData) continue;
      const int size = image->mTextureData->mTexMemSize;
      textureTotal += size;
      // A format seen for the first time starts at zero images and zero bytes.
      auto& entry = byFormat[image->mTextureData->mPixelFormat];
      entry.first++;
      entry.second += size;
    }
  }
  std::string text = std::string("3D-Mode is ") + (Is3DAccelerated() ? "On" : "Off") +
                     " (3D is Recommended on this system)\r\n";
  text += std::string("VSyncUpdates is ") + (mVSyncUpdates ? "On" : "Off") + "\r\n\r\n";
  text += Printf("Num Images: %d\r\n", static_cast<int>(mMemoryImageSet.size()));
  text += Printf("Num Sounds: %d\r\n", mSoundManager ? mSoundManager->GetNumSounds() : 0);
  text += "Video Memory: " + Thousands((total - freeMem) / 1024) + "/" + Thousands(total / 1024) + " KB\r\n";
  text += "Texture Memory: " + Thousands(textureTotal / 1024) + " KB\r\n";
  const std::pair<int, const char*> formats[] = {{1, "A8R8G8B8"}, {2, "A4R4G4B4"}, {4, "R5G6B5"}, {8, "Palette8"}};
  for (const auto& f : formats) {
    // Formats without textures get a zero entry here and still print a line. A format not in the
    // table counts in the texture total but has no line of its own.
    const auto& entry = byFormat[f.first];
    text += std::string(f.second) + Printf(": %d - ", entry.first) + Thousands(entry.second / 1024) + " KB\r\n";
  }
  MsgBox(text, std::string("Video Stats"), 0);
  mLastModeChangeTick = TimeGetTime();
}

// True means the key is used up. F8, F10 and F11 return true; Alt+R, F2, F3 and F5 act but return
// false, so the key can still be handled elsewhere.
bool NimbAppBase::DebugKeyDown(int theKey) {
#ifdef NDEBUG
  (void)theKey;
  return false;
#else
  WidgetManager* wm = mWidgetManager;
  const bool shift = wm->keyDown[VK_SHIFT], control = wm->keyDown[VK_CONTROL], alt = wm->keyDown[VK_MENU];
  switch (theKey) {
    case 'R':
      if (!alt) return false;
      // The original confirms with a system sound file that does not exist here; success
      // simply leaves the keys as they are.
      if (!ReparseModVals([this](const std::string& text, const std::string& caption, uint32_t flags) {
            MsgBox(text, caption, static_cast<int>(flags));
          })) {
        // A message box can take the release of Alt or R, which would leave them looking held, so
        // all keys are marked as up.
        for (bool& down : wm->keyDown) down = false;
      }
      return false;
    case VK_F3:
      if (shift) {
        mShowFPS = true;
        // Shift+F3 always turns the display on and moves to the other mode, so from a hidden mode
        // 0 it opens in mode 1.
        if (++mShowFPSMode >= 2) mShowFPSMode = 0;
      } else {
        mShowFPS = !mShowFPS;
      }
      // Needed when hiding too, so that the old overlay is painted over.
      wm->MarkAllDirty();
      if (mShowFPS) {
        mDebugOverlays->frameTimer.Start();
        mDebugOverlays->frameCounter = 0;
        mDebugOverlays->framesPerSecond = 0;
        // Makes the next statistics build draw immediately instead of waiting out the second.
        mDebugOverlays->resetRequested = true;
      }
      return false;
    case VK_F5:
      mWireframe = !mWireframe;
      return false;
    case VK_F8:
      if (shift) {
        Set3DAcceleration(!Is3DAccelerated(), true);
        // The state is asked for again, so the box tells what was reached, not what was requested.
        MsgBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"), std::string("Mode Switch"), 0);
        mLastModeChangeTick = TimeGetTime();
      } else {
        ShowVideoStats();
      }
      return true;
    case VK_F10:
      if (control) {
        // Any speed other than 0.25 goes to 0.25 first: 1.5 becomes 0.25, then 1.0. The exact
        // comparison works because 0.25 has an exact binary form.
        mUpdateMultiplier = mUpdateMultiplier == 0.25 ? 1.0 : 0.25;
      } else if (shift) {
        mStepMode = 0;
        ClearUpdateBacklog();
      } else {
        mStepMode = 1;
      }
      return true;
    case VK_F11:
      if (shift) DumpImages();
      else TakeScreenshot();
      return true;
    case VK_F2:
      // The first press starts measuring and the second stops it. EndPerf comes before the message
      // box so that the time it stays open is not measured.
      if (IsPerfRunning()) {
        EndPerf();
        MsgBox(GetPerfResults(), std::string("Perf Results"), 0);
        ClearUpdateBacklog();
      } else {
        ClearUpdateBacklog();
        BeginPerf(false);
      }
      return false;
    default:
      return false;
  }
#endif
}

}  // namespace Nimb
