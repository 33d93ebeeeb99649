#include "engine/gfx/ImageHost.h"

#include <atomic>

namespace Nimb {

namespace {

ImageHost& NullHost() {
  static ImageHost host;
  return host;
}

std::atomic<ImageHost*> gPublishedHost{nullptr};

}  // namespace

const NativeDisplay& ImageHost::GetNativeDisplay() {
  static const NativeDisplay display = MakeNativeDisplay32();
  return display;
}

ImageHost* GetImageHost() {
  ImageHost* host = gPublishedHost.load();
  return host ? host : &NullHost();
}

void SetImageHost(ImageHost* host) { gPublishedHost.store(host); }

}  // namespace Nimb
