#pragma once
// What the display interface asks of the application: the drawing area and mode it asked
// for, the window's state, the per-frame drawing statistics, the display lock, the registry
// value that keeps the last device failure, and the host its own images register with. The
// application object implements it; the display never sees the application class.
#include <mutex>
#include <string>

#include "engine/base/Ratio.h"

namespace Nimb {

class ImageHost;

// The drawing area the application asked for and how it is fitted to the window.
struct DisplayRequest {
  int width = 640;
  int height = 480;
  int fullScreenBits = 32;
  Ratio aspect{4, 3};  // the wider aspect a window may grow to
  bool aspectCorrect = false;
  bool stretchToAspect = false;
};

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;

  virtual DisplayRequest GetDisplayRequest() = 0;
  virtual bool IsDisplayMinimized() = 0;
  virtual bool DisplayWaitsForVSync() = 0;
  virtual bool IsDisplayWireframe() = 0;
  // The display's refresh rate is outside what the frame pacing can follow.
  virtual void SetVSyncBroken() = 0;
  virtual void AddDisplayTriangles(int count) = 0;
  virtual void AddDisplayDrawCalls(int count) = 0;
  virtual std::recursive_mutex& GetDisplayLock() = 0;
  virtual void DisplayRegistryWrite(const std::string& valuePath, const std::string& value) = 0;
  // The host the display's own images (screen, cursor area) register with.
  virtual ImageHost* GetDisplayImageHost() = 0;
};

}  // namespace Nimb
