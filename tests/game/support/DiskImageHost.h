#pragma once
// A resource host that serves the pictures of the data folder from disk, for tests that draw
// with the game's own data (the working folder is the data folder).
#include <map>
#include <memory>
#include <string>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"

namespace gametest {

class DiskImageHost : public Nimb::ResourceHost {
 public:
  ~DiskImageHost() override {
    for (auto& entry : shared_) delete entry.second->mImage;
  }
  Nimb::MemoryImage* GetImage(const std::string& path, bool) override {
    std::unique_ptr<Nimb::ImageLib::Image> loaded(Nimb::ImageLib::GetImage(path, true));
    if (!loaded) return nullptr;
    auto* image = new Nimb::MemoryImage();
    image->mFilePath = path;
    image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight(), true);
    return image;
  }
  bool Is3DAccelerated() override { return false; }
  Nimb::SoundManager* GetSoundManager() override { return nullptr; }
  void Popup(const std::string&) override {}
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) override {
    if (isNew) *isNew = false;
    auto& slot = shared_[path + "|" + variant];
    if (!slot) slot = std::make_unique<Nimb::SharedImage>();
    if (!slot->mImage) {
      slot->mImage = GetImage(path, true);
      if (isNew) *isNew = slot->mImage != nullptr;
    }
    return slot->mImage ? Nimb::SharedImageRef(slot.get()) : Nimb::SharedImageRef();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image*) override { return nullptr; }

 private:
  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared_;
};

}  // namespace gametest
