#pragma once
// What the start-up loading tests share: a picture host that hands out an empty picture for
// every path except those naming "missing", and the front end with the bar's picture and font,
// a tenth of the bar per update, no bug, and a group "Common" of the test's own manifest.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>

#include "core/lumora/app/ResourceManager.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ResourceHost.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace loadingtest {

namespace gv = zorel::green_vale;

// Hands out an empty picture for every path except those naming "missing".
class PictureHost : public Nimb::ResourceHost {
 public:
  ~PictureHost() override { release(); }
  // Pictures are images of the application: they go before it does.
  void release() {
    for (auto& entry : shared) delete entry.second->mImage;
    shared.clear();
  }
  void Popup(const std::string&) override {}
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* is_new) override {
    *is_new = false;
    if (path.find("missing") != std::string::npos) return Nimb::SharedImageRef();
    auto& slot = shared[path];
    if (!slot) {
      slot = std::make_unique<Nimb::SharedImage>();
      slot->mImage = new Nimb::MemoryImage();
      *is_new = true;
    }
    return Nimb::SharedImageRef(slot.get());
  }
  Nimb::MemoryImage* GetImage(const std::string& path, bool) override {
    return path.find("missing") != std::string::npos ? nullptr : new Nimb::MemoryImage();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image*) override { return nullptr; }
  bool Is3DAccelerated() override { return false; }
  Nimb::SoundManager* GetSoundManager() override { return nullptr; }
  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared;
};

struct StartUpLoading : fronttest::FrontEnd {
  PictureHost host;
  std::unique_ptr<zorel::lumora::ResourceManager> group_loader;

  void SetUp() override {
    FrontEnd::SetUp();
    resources->add_image("root/loading/progress", 64, 8);
    resources->add_font("root/loading/font");
    for (const char* style : {"root/button_styles/menu", "root/button_styles/version"}) set(style, "normal_font", "fonts/ten");
    // One step of the bar is a tenth: ten updates at the application's 0.01-second step.
    set("root/loading", "fill_time", "0.1");
    set("root/loading", "bugs", "");
  }
  void TearDown() override {
    gv::front_end_screens().delete_all();
    group_loader.reset();
    host.release();
    resources->DeleteResources("");  // the bar's picture is an image of the application too
    
    FrontEnd::TearDown();
  }
  // The group "Common" of the manifest, parsed by a manager of the test's own.
  void common_group(const std::string& images) {
    const std::string path = base.folder / "common.xml";
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"Common\">" << images
                        << "</Resources></ResourceManifest>\n";
    group_loader = std::make_unique<zorel::lumora::ResourceManager>(&host);
    ASSERT_TRUE(group_loader->ParseResourcesFile(path));
  }
  gv::LoadingScreen* show() {
    auto screen = std::make_unique<gv::LoadingScreen>(session.get(), group_loader.get());
    gv::LoadingScreen* shown = screen.get();
    gv::front_end_screens().loading = std::move(screen);
    system().push_screen(shown);
    return shown;
  }
  // Each of the updates raises the worker's failure with its text, and the screen stays.
  void expect_failure_raised(const gv::LoadingScreen& screen, int updates) {
    for (int i = 0; i < updates; ++i) {
      try {
        system().calculate();
        ADD_FAILURE() << "update " << i << " did not raise the failure";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(screen.job().error_text()), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(gv::front_end_screens().loading.get(), &screen);
  }
  void wait_for_worker(const gv::LoadingScreen& screen) {
    for (int i = 0; i < 5000 && !screen.job().has_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(screen.job().has_ended());
  }
};

inline std::string images(int count, const std::string& stem = "data/common/picture_") {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "<Image id=\"" + stem + std::to_string(i) + "\" path=\"" + stem + std::to_string(i) + "\" />";
  return text;
}

}  // namespace loadingtest
