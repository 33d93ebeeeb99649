#pragma once
// Shared pieces of the skin tests: an application that serves images only for the paths it
// was given and records every path asked for, and a clean skin set-up for each test.
#include <set>
#include <string>
#include <vector>

#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/properties/PropertyTestKit.h"
#include "core/support/CoreTestEnv.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"

namespace skintest {

class FakeHost : public Nimb::ResourceHost {
 public:
  std::set<std::string> existing;  // paths that load, as 64 x 32 images of 2 x 1 cells
  std::vector<std::string> asked;

  Nimb::MemoryImage* GetImage(const std::string& path, bool) override {
    asked.push_back(path);
    if (!existing.count(path)) return nullptr;
    auto* image = new Nimb::MemoryImage();
    image->Create(64, 32);
    image->mNumCols = 2;
    image->mNumRows = 1;
    image->mFilePath = path;
    return image;
  }
  bool Is3DAccelerated() override { return false; }
  Nimb::SoundManager* GetSoundManager() override { return nullptr; }
  void Popup(const std::string&) override {}
  Nimb::SharedImageRef GetSharedImage(const std::string&, const std::string&, bool* isNew) override {
    if (isNew) *isNew = false;
    return Nimb::SharedImageRef();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image*) override { return nullptr; }
};

// Both property managers installed, the set-up values at their start, both slots empty.
struct SkinWorld {
  proptest::GameManagers managers;
  FakeHost host;
  Nimb::ResourceManager resources{&host};
  coretest::TempFolder folder;

  SkinWorld() {
    zorel::lumora::reset_skin_setup();
    zorel::lumora::release_skin();
    zorel::lumora::release_common_skin();
  }
  ~SkinWorld() {
    zorel::lumora::release_skin();
    zorel::lumora::release_common_skin();
    zorel::lumora::reset_skin_setup();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = folder / name;
    coretest::fs::create_directories(coretest::fs::path(path).parent_path());
    coretest::write_file(path, bytes);
    return path;
  }
};

}  // namespace skintest
