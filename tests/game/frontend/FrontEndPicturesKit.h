/*
 * Runs front-end screens against the real data folder and turns them into pictures. The fixture's
 * SetUp moves the process into that folder, builds the application, then puts the property
 * registry, skin, picture cache and session on top of it. A test hands a screen to show, which
 * runs it on the application's stack, and then calls shoot to compose it over the backdrop and
 * write the PNG. The working directory, property registry, skin and picture cache are
 * process-wide, so TearDown undoes them, largely in reverse order.
 */
#pragma once
// What the picture tests of the front end share: the game's own data (skin, layout values,
// texts, fonts and the pictures of the data pipeline) served from the data folder, the main
// menu's backdrop, and shots written as PNG for a person to look at. Without the pipeline's
// pictures a test says so and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/session/GameSession.h"
#include "tests/game/frontend/FrontEndKit.h"
#include "tests/game/support/DiskImageHost.h"

namespace frontpictures {

namespace fs = std::filesystem;
namespace gv = zorel::green_vale;

// The host lives only for this one call; the picture it returns belongs to the caller.
inline std::unique_ptr<Nimb::MemoryImage> load_picture(const std::string& path) {
  return std::unique_ptr<Nimb::MemoryImage>(gametest::DiskImageHost().GetImage(path, true));
}

class FrontEndPictures : public sessiontest::ProfilesTest {
 protected:
  void SetUp() override {
    data_ = fs::path(GV_SOURCE_DIR) / "data";
    if (!fs::exists(data_ / "data" / "frontend" / "slots_background.png"))
      GTEST_SKIP() << "the front-end pictures are not made yet: build the gamedata target";
    ProfilesTest::SetUp();
    // Set only once the pictures are known to exist. An empty previous_ therefore tells TearDown,
    // which runs after a skip too, that nothing was built.
    previous_ = fs::current_path();
    // Must come before the loads below, whose "xml/..." paths are relative to the data folder.
    fs::current_path(data_);
    app_ = std::make_unique<gv::App>();
    common_->load("xml/properties.xml");
    lang_->load("xml/properties_en.xml");
    registry_.add(zorel::lumora::common_property_manager_id, common_);
    registry_.add(zorel::lumora::lang_property_manager_id, lang_);
    // The application installs a registry of its own when it is made, so this has to follow its
    // construction.
    zorel::lumora::set_property_managers(&registry_);
    zorel::lumora::set_screen_dimensions(800, 600);
    app_->mWidgetManager->Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    zorel::lumora::set_resource_manifest("xml/resource.xml");
    zorel::lumora::set_skin_file("xml/en/skin_en.xml");
    zorel::lumora::set_skin_language("en");
    zorel::lumora::set_text_file("xml/en/en.xml");
    host_ = std::make_unique<gametest::DiskImageHost>();
    resources_ = std::make_unique<Nimb::ResourceManager>(host_.get());
    zorel::lumora::create_skin_and_load(resources_.get(), "Common");
    cache_ = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    sources.load_file = [](const std::string& path) -> std::unique_ptr<Nimb::Image> { return load_picture(path); };
    cache_->set_sources(sources);
    // Kept so that TearDown can put the earlier shared cache back for the tests that follow.
    previous_cache_ = gv::ResourceManager::shared_instance();
    gv::ResourceManager::set_instance(cache_);
    session_ = std::make_unique<gv::GameSession>(app_.get(), screens_);
    backdrop_ = load_picture("data/main_menu/menu_background");
    // A relative GV_PICTURE_DIR is resolved against the data folder, because the working directory
    // has already changed.
    out_ = std::getenv("GV_PICTURE_DIR") ? fs::path(std::getenv("GV_PICTURE_DIR"))
                                         : fs::temp_directory_path() / "gv_front_end_pictures";
    fs::create_directories(out_);
  }
  void TearDown() override {
    if (previous_.empty()) return;
    // Only "Common" is loaded before the main menu: no front-end screen may ask for more.
    if (zorel::lumora::Skin* skin = zorel::lumora::skin()) {
      // The [0] is evaluated only when the expectation fails, that is, when the list has an entry.
      EXPECT_TRUE(skin->unloaded_requests().empty()) << "asked before its group was loaded: " << skin->unloaded_requests()[0];
    }
    auto& stack = app_->farm_screen_system();
    while (!stack.is_stack_empty()) {
      stack.pop_screen();
      // Runs the queued commands after each pop. The stack must be empty before screen_ is reset,
      // as it holds only a plain pointer to that screen.
      stack.calculate();
    }
    screen_.reset();
    session_.reset();
    // Cached pictures are images of the application, so they have to go before app_ does.
    cache_->clear();
    gv::ResourceManager::set_instance(previous_cache_);
    cache_.reset();
    backdrop_.reset();
    while (!app_->mWidgetManager->widgets.empty()) app_->mWidgetManager->RemoveWidget(app_->mWidgetManager->widgets.front());
    zorel::lumora::release_skin();
    resources_.reset();
    host_.reset();
    app_.reset();
    zorel::lumora::set_property_managers(nullptr);
    fs::current_path(previous_);
    ProfilesTest::TearDown();
  }

  // Ownership stays in screen_. Before a second call the stack must have let go of the earlier
  // screen, since the assignment destroys it.
  void show(std::unique_ptr<zorel::lumora::BasicScreen> screen) {
    screen_ = std::move(screen);
    app_->farm_screen_system().push_modal_screen(screen_.get());
    // Lets the queued push take effect and gives the screen a run of updates before it is
    // pictured.
    for (int i = 0; i < 60; ++i) app_->farm_screen_system().calculate();
  }
  // The backdrop with the dialog centred over it, as PNG; the dialog's size is returned.
  zorel::math::Dimensions2I shoot(zorel::lumora::BasicScreen& dialog, const std::string& name) {
    Nimb::MemoryImage picture;
    picture.Create(800, 600);
    Nimb::Graphics g(&picture);
    if (backdrop_) g.DrawImage(backdrop_.get(), 0, 0);
    g.SetColor(Nimb::Color(0, 0, 0, 90));
    g.FillRect(0, 0, 800, 600);
    std::unique_ptr<Nimb::MemoryImage> face(zorel::lumora::create_screen_image(&dialog));
    EXPECT_TRUE(face);
    // An EXPECT does not stop the function, so without a face it returns here, before any PNG is
    // written.
    if (!face) return {};
    // Half of the leftover space goes on each side: a 420 by 260 dialog lands at (190, 170).
    g.DrawImage(face.get(), (800 - face->GetWidth()) / 2, (600 - face->GetHeight()) / 2);
    write_png(picture, name);
    return {face->GetWidth(), face->GetHeight()};
  }
  // An 800 by 600 picture, opaque, as <name>.png in the pictures folder.
  void write_png(Nimb::MemoryImage& picture, const std::string& name) {
    Nimb::ImageLib::Image shot(800, 600);
    const uint32_t* bits = picture.GetBits();
    // Forces the alpha byte to full and keeps the colour: 0x00123456 becomes 0xFF123456.
    for (int i = 0; i < 800 * 600; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
    EXPECT_TRUE(Nimb::ImageLib::WritePNGImage((out_ / (name + ".png")).string(), &shot));
  }

  fs::path data_, previous_, out_;
  fronttest::RecordingScreens screens_;
  std::unique_ptr<gv::App> app_;
  zorel::lumora::PropertyManagers registry_;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::unique_ptr<gametest::DiskImageHost> host_;
  std::unique_ptr<Nimb::ResourceManager> resources_;
  std::shared_ptr<gv::ResourceManager> cache_, previous_cache_;
  std::unique_ptr<gv::GameSession> session_;
  std::unique_ptr<Nimb::MemoryImage> backdrop_;
  std::unique_ptr<zorel::lumora::BasicScreen> screen_;
};

}  // namespace frontpictures
