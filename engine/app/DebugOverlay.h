#pragma once
// The developer's statistics panel, mouse-position readout and demo clock that the
// application draws over each frame while F3 has them on (developers' builds only).
#include <memory>
#include <string>
#include <vector>

#include "engine/app/PerfTimer.h"

namespace Nimb {

class ImageHost;
class MemoryImage;
class SysFont;

// The frame rate shown for frames counted over a duration: frames x 1000 / ms + 0.5, truncated.
int OverlayFrameRate(int frames, double durationMs);
// "hh:mm:ss" of the demo time left: (end update - update count) x ms per update, whole seconds.
std::string OverlayDemoTime(int updatesLeft, int msPerUpdate);

struct DebugOverlays {
  // The panel and the mouse readout share one image, sized by whichever came first.
  std::unique_ptr<MemoryImage> overlay;
  std::unique_ptr<MemoryImage> demoTime;
  std::unique_ptr<SysFont> statsFont, mouseFont, demoFont;
  int frameCounter = 0;
  int framesPerSecond = 0;
  PerfTimer frameTimer;
  bool resetRequested = false;
  uint32_t lastDemoRefresh = 0;
  // Set when an image got new text in this pass, so that the frame is drawn and shown.
  bool changed = false;

  DebugOverlays();
  ~DebugOverlays();
  // Fills the image black and writes the lines in white, one per line height below the first.
  static void DrawLines(MemoryImage* image, SysFont* font, const std::vector<std::string>& lines);
  // Makes the image (w x h) for the display when it does not exist yet.
  static void EnsureImage(std::unique_ptr<MemoryImage>& image, ImageHost* host, int w, int h);
};

}  // namespace Nimb
