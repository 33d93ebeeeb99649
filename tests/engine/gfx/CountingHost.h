/*
 * Records the calls made on the image host so that a test can read them back. The constructor
 * publishes the object and the destructor sets the host to null, so only one should live at a
 * time: destroying either of two would leave no host at all.
 */
#pragma once
// An application stand-in that counts what images ask of it; published for the life of the object.
#include <map>
#include <set>

#include "engine/gfx/ImageHost.h"

namespace gfxtest {

class CountingHost : public Nimb::ImageHost {
 public:
  std::set<Nimb::MemoryImage*> registered;
  // An entry stays after its count returns to zero, and more releases than references make it
  // negative.
  std::map<Nimb::Image*, int> textureRefs;
  int removedFromDisplay = 0;
  int cleanupRequests = 0;
  // Set by a test to choose what Is3DAccelerated answers.
  bool threeD = false;

  CountingHost() { Nimb::SetImageHost(this); }
  ~CountingHost() override { Nimb::SetImageHost(nullptr); }

  void AddMemoryImage(Nimb::MemoryImage* image) override { registered.insert(image); }
  void RemoveMemoryImage(Nimb::MemoryImage* image) override {
    registered.erase(image);
    // Removing a memory image therefore also adds one to removedFromDisplay.
    RemoveImageFromDisplay(image);
  }
  void RemoveImageFromDisplay(Nimb::MemoryImage*) override { ++removedFromDisplay; }
  bool Is3DAccelerated() override { return threeD; }
  void AddTextureReference(Nimb::Image* texture) override { ++textureRefs[texture]; }
  void ReleaseTexture(Nimb::Image* texture) override { --textureRefs[texture]; }
  void SetSharedImagesNeedCleanup() override { ++cleanupRequests; }
};

}  // namespace gfxtest
