#pragma once
// A display of a chosen surface format that belongs to no window or application: it answers
// what surface images ask of their display and of their application, and publishes itself as
// both while it lives. Tests and benchmarks draw on it; the program uses the display interface.
#include <mutex>
#include <set>
#include <vector>

#include "engine/gfx/ImageHost.h"
#include "engine/gfx/NativeDisplay.h"
#include "engine/swrender/DDImageHost.h"
#include "platform/DDSurface.h"

namespace Nimb {

class StandaloneDisplay : public DDImageHost, public ImageHost {
 public:
  explicit StandaloneDisplay(platform::SurfaceFormat format);
  ~StandaloneDisplay() override;
  StandaloneDisplay(const StandaloneDisplay&) = delete;
  StandaloneDisplay& operator=(const StandaloneDisplay&) = delete;

  // Display side.
  ImageHost* GetApplicationHost() override { return this; }
  bool IsCursorImage(const DDImage* image) override { return mCursors.count(image) != 0; }
  D3DInterface* GetD3DInterface() override { return mD3D; }
  const NativeDisplay& GetDisplayFormat() override { return mFormat; }
  const int* GetAddTable(int channel) override { return mTables[channel].data(); }
  std::recursive_mutex& DisplayLock() override { return mLock; }
  int CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) override;
  void AddDDImage(DDImage* image) override { mImages.insert(image); }
  void RemoveDDImage(DDImage* image) override { mImages.erase(image); }

  // Application side.
  bool Is3DAccelerated() override { return Route().threeD; }

  // Runs in 3-D mode with the given screen image, or in software (screen null), as a display
  // interface does after it is made again for the other mode.
  void Switch(bool threeD, const DDImage* screen);
  const NativeDisplay& GetNativeDisplay() override { return mFormat; }

  NativeDisplay mFormat;
  std::vector<int> mTables[3];
  std::recursive_mutex mLock;
  std::set<const DDImage*> mCursors;
  D3DInterface* mD3D = nullptr;
  std::set<DDImage*> mImages;
  int mSurfacesCreated = 0;
};

}  // namespace Nimb
