/*
 * Holds the current image host in an atomic pointer and substitutes a lazily built static one when
 * it is null.
 */
#include "engine/gfx/ImageHost.h"

#include <atomic>

namespace Nimb {

namespace {

ImageHost& NullImageHost() {
  static ImageHost host;
  return host;
}

std::atomic<ImageHost*> gPublishedImageHost{nullptr};

}  // namespace

const NativeDisplay& ImageHost::GetNativeDisplay() {
  static const NativeDisplay display = MakeNativeDisplay32();
  return display;
}

ImageHost* GetImageHost() {
  // Loaded once, so a concurrent SetImageHost(nullptr) cannot slip null past the test.
  ImageHost* host = gPublishedImageHost.load();
  return host ? host : &NullImageHost();
}

void SetImageHost(ImageHost* host) { gPublishedImageHost.store(host); }

}  // namespace Nimb
