/*
 * Formats the overlay's figures and paints its text into off-screen images. DrawLines needs an
 * image that exists already, which EnsureImage provides.
 */
#include "engine/app/DebugOverlay.h"

#include <cstdio>

#include "engine/gfx/Color.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"

namespace Nimb {

int OverlayFrameRate(int frames, double durationMs) {
  // Adding 0.5 rounds to nearest: 100 frames in 1500 ms give 66.67, shown as 67. An empty duration
  // gives 0.
  return durationMs > 0 ? static_cast<int>(frames * 1000.0 / durationMs + 0.5) : 0;
}

std::string OverlayDemoTime(int updatesLeft, int msPerUpdate) {
  // The product is taken in 64 bits so that long demos do not overflow; 366500 updates of 10 ms
  // give 3665 s, "01:01:05".
  const int seconds = static_cast<int>(static_cast<int64_t>(updatesLeft) * msPerUpdate / 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text;
}

DebugOverlays::DebugOverlays() = default;
DebugOverlays::~DebugOverlays() = default;

void DebugOverlays::EnsureImage(std::unique_ptr<MemoryImage>& image, ImageHost* host, int w, int h) {
  // An existing image keeps its size, whatever w and h say.
  if (image) return;
  image = std::make_unique<MemoryImage>(host);
  image->Create(w, h);
  image->SetImageMode(false, false);
  image->SetVolatile(true);
}

void DebugOverlays::DrawLines(MemoryImage* image, SysFont* font, const std::vector<std::string>& lines) {
  Graphics g(image);
  g.SetFont(font);
  g.SetColor(Color(0, 0, 0));
  g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
  g.SetColor(Color(255, 255, 255));
  const int ascent = font->GetAscent();
  for (size_t i = 0; i < lines.size(); ++i) {
    // With ascent 10 and height 12 the baselines are 10, 26 and 38.
    const int y = i == 0 ? ascent : ascent + 4 + static_cast<int>(i) * font->GetHeight();
    g.DrawString(std::wstring(lines[i].begin(), lines[i].end()), 2, y);
  }
  image->BitsChanged();
}

}  // namespace Nimb
