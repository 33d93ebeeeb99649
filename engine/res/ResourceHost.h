#pragma once
// What the resource manager asks of the application: shared images by file name (through
// the font host, which the bitmap fonts use too), private images, the display mode and the
// sound manager. The application implements it; tests use their own.
#include <string>

#include "engine/gfx/FontHost.h"

namespace Nimb {

class MemoryImage;
class SoundManager;

class ResourceHost : public FontHost {
 public:
  // A new image decoded from the file, owned by the caller; null when it cannot be read.
  virtual MemoryImage* GetImage(const std::string& path, bool commitBits) = 0;
  virtual bool Is3DAccelerated() = 0;
  // Null when the program runs without sound.
  virtual SoundManager* GetSoundManager() = 0;
  // An image that asked to stay a display surface (it has no alpha); nothing by default.
  virtual void KeepAsDisplaySurface(MemoryImage* /*image*/) {}
};

}  // namespace Nimb
