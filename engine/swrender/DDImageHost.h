#pragma once
// What an image over a display surface asks of the display it belongs to: the application it
// registers with, its drawing route (whether it runs in 3-D mode, which image is its screen, and
// the software blitters of its pixel format: decided when the display is made or switched, not
// asked on every draw), the 3-D interface, the display's pixel format and saturation tables, the
// display lock and surface creation. The display interface implements it; tests give their own.
#include <mutex>

#include "platform/DDSurface.h"

namespace Nimb {

class D3DInterface;
class DDImage;
class ImageHost;
class NativeDisplay;

namespace sw {
struct Blitters;
}

// How the images of a display draw.
struct DisplayRoute {
  bool threeD = false;                      // the display runs in 3-D mode
  const DDImage* screen = nullptr;          // then drawn through the 3-D device
  const sw::Blitters* blitters = nullptr;   // the software blitters of the display's format
};

class DDImageHost {
 public:
  virtual ~DDImageHost() = default;

  const DisplayRoute& Route() const { return mRoute; }

  virtual ImageHost* GetApplicationHost() = 0;
  // One of the images the software cursor is composed in.
  virtual bool IsCursorImage(const DDImage* /*image*/) { return false; }
  virtual D3DInterface* GetD3DInterface() = 0;
  virtual const NativeDisplay& GetDisplayFormat() = 0;
  // The saturation table of channel 0 red, 1 green, 2 blue: entry i = min(i, 2^n - 1).
  virtual const int* GetAddTable(int channel) = 0;
  // Recursive: surface creation takes it again inside an image's own hold of it.
  virtual std::recursive_mutex& DisplayLock() = 0;
  // 0 and the new surface (one reference), or a negative result.
  virtual int CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) = 0;
  virtual void AddDDImage(DDImage* image) = 0;
  virtual void RemoveDDImage(DDImage* image) = 0;

 protected:
  // Decides the route; the display calls it when it is made, switched between software and 3-D,
  // or taken down (no screen then), and never on a draw.
  void ChooseRoute(bool threeD, const DDImage* screen, const NativeDisplay& format);

 private:
  DisplayRoute mRoute;
};

// The display of the running program (what a default-constructed image belongs to), or null.
DDImageHost* GetDDImageHost();
void SetDDImageHost(DDImageHost* host);

}  // namespace Nimb
