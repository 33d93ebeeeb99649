// The engine-mouse button's clicks in its own coordinates and its skin images, and the
// property image button's images that follow the property tree.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/lumora/gui/buttons/Button.h"
#include "core/lumora/gui/buttons/PropertiesImagePushButton.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/gfx/SharedImage.h"
#include "engine/gfx/SharedImageRef.h"
#include "../../gui/gui_test_util.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Serves the manifest's images as shared images, which is how resource groups load them.
class SharingHost : public skintest::FakeHost {
 public:
  // Frees the images made by GetSharedImage. ButtonWorld declares its resource manager after the
  // host, so the manager is already gone by then.
  ~SharingHost() override {
    for (auto& entry : shared_) delete entry.second.mImage;
  }
  // A path missing from "existing" gives an empty reference, which is how a test makes an image
  // fail to load. The first request for a known path creates a 40 by 20 image and reports it as
  // new; later requests share that image. Its file path is recorded so that tests can tell which
  // file is shown.
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    if (isNew) *isNew = false;
    if (!existing.count(path)) return Nimb::SharedImageRef();
    Nimb::SharedImage& shared = shared_[path];
    if (shared.mImage == nullptr) {
      shared.mImage = new Nimb::MemoryImage();
      shared.mImage->Create(40, 20);
      shared.mImage->mFilePath = path;
      if (isNew) *isNew = true;
    }
    return Nimb::SharedImageRef(&shared);
  }

 private:
  // A std::map does not move its entries when others are added, so the addresses given to earlier
  // references remain valid.
  std::map<std::string, Nimb::SharedImage> shared_;
};

// The surroundings of one test: a skin folder, an app, a host with its resource manager, and a
// panel inside a root control. Members are destroyed in reverse order, so the order of declaration
// matters: the manager goes before the host it points to, and the host's images before the app.
struct ButtonWorld {
  skintest::SkinWorld world;
  gui_test::QuietApp app;  // before the images, which tell it when they go
  SharingHost host;
  Nimb::ResourceManager resources{&host};
  Control root;
  Control panel;
  int clicks = 0;

  ButtonWorld() {
    root.set_dimensions(Dimensions2I(800, 600));
    root.add_child(&panel);
    // Away from the origin, so that a button taking window coordinates for its own would fail the
    // click checks.
    gui_test::place(panel, 100, 100, 300, 300);
  }
  // Runs before the members are destroyed, so the skin goes while the resource manager it was
  // created with still exists. It also runs in tests that made no skin.
  ~ButtonWorld() { release_skin(); }

  // A skin whose manifest names the four images of "menu/play", or only those listed.
  void make_skin(const std::vector<std::string>& states) {
    std::string manifest = "<ResourceManifest><Resources id=\"Common\">";
    for (const std::string& s : states) {
      manifest += "<Image id=\"menu/play/" + s + "\" path=\"" + (world.folder / ("play_" + s)) + "\"/>";
      // The host has to know the path too, or the manifest entry would load no image.
      host.existing.insert(world.folder / ("play_" + s));
    }
    manifest += "</Resources></ResourceManifest>";
    set_resource_manifest(world.write("xml/resource.xml", manifest));
    set_language_manifest(world.write("xml/resource_lang.xml", "<ResourceManifest/>"));
    create_skin(&resources);
    skin()->load_resources("Common");
  }
};

TEST(EngineMouseButton, ReleaseCountsInTheButtonsOwnCoordinates) {
  ButtonWorld w;
  Button button(&w.panel, "");
  gui_test::place(button, 10, 10, 40, 20);
  button.set_on_click([&] { ++w.clicks; });
  struct Case {
    int x, y;
    bool inside;
  };
  // Under a parent away from the origin: edges at 0 and one short of the size are inside.
  const Case cases[] = {{0, 0, true},   {39, 19, true},  {20, 10, true},  {40, 0, false},
                        {0, 20, false}, {-1, 5, false},  {5, -1, false},  {41, 21, false}};
  for (const Case& c : cases) {
    const int before = w.clicks;
    // The press happens at the same point as the release, even outside the button, and still
    // counts as a press. The position of the release alone decides about the click.
    button.on_mouse_down(c.x, c.y);
    EXPECT_TRUE(button.is_pressed());
    button.on_mouse_up(c.x, c.y);
    EXPECT_FALSE(button.is_pressed());
    EXPECT_EQ(w.clicks - before, c.inside ? 1 : 0) << c.x << "," << c.y;
  }
}

// Hovering and being pressed are separate states. Leaving hides the downed image but keeps the
// press, so coming back shows that image again without a second on_mouse_down, and the release
// then clicks.
TEST(EngineMouseButton, LeavingAndComingBackStillClicksOnce) {
  ButtonWorld w;
  w.make_skin({"normal", "active", "downed", "disabled"});
  Button button(&w.panel, "menu/play");
  gui_test::place(button, 0, 0, 40, 20);
  button.set_on_click([&] { ++w.clicks; });
  Nimb::Image* normal = skin()->image("menu/play/normal");
  EXPECT_EQ(button.current_image(), normal);
  button.on_mouse_enter();
  EXPECT_EQ(button.current_image(), skin()->image("menu/play/active"));
  button.on_mouse_down(5, 5);
  EXPECT_EQ(button.current_image(), skin()->image("menu/play/downed"));
  button.on_mouse_leave();
  EXPECT_EQ(button.current_image(), normal);
  button.on_mouse_enter();
  EXPECT_EQ(button.current_image(), skin()->image("menu/play/downed"));
  button.on_mouse_up(5, 5);
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(button.current_image(), skin()->image("menu/play/active"));
  button.on_mouse_up(5, 5);  // a release without a press
  EXPECT_EQ(w.clicks, 1);

  button.on_mouse_down(5, 5);
  button.on_mouse_leave();
  // x = 60 is outside the 40-wide button, so the press ends without a click.
  button.on_mouse_up(60, 5);
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(button.current_image(), normal);
}

// The "disabled" image is left out, and then none of the others is shown either, even in states
// whose own image exists. Clicks go by the button's dimensions and do not need the images.
TEST(EngineMouseButton, OneMissingImageLeavesNoneButStillClicks) {
  ButtonWorld w;
  w.make_skin({"normal", "active", "downed"});
  Button button(&w.panel, "menu/play");
  gui_test::place(button, 0, 0, 40, 20);
  button.set_on_click([&] { ++w.clicks; });
  EXPECT_EQ(button.current_image(), nullptr);
  button.on_mouse_enter();
  button.on_mouse_down(1, 1);
  EXPECT_EQ(button.current_image(), nullptr);
  button.on_mouse_up(1, 1);
  EXPECT_EQ(w.clicks, 1);
}

TEST(PropertiesImagePushButton, NormalImageFollowsTheProperty) {
  ButtonWorld w;
  // No skin images are listed, because this button gets its images from file paths in properties;
  // the host is told about both files directly.
  w.make_skin({});
  const std::string first = w.world.folder / "first.png", second = w.world.folder / "second.png";
  w.host.existing.insert(first);
  w.host.existing.insert(second);
  LumoraPropertyManager* common = property_managers()->find(common_property_manager_id);
  auto record = common->create_properties("menu/extra");
  // Added before the button is built, since the image is expected right after construction.
  record->add_property(std::make_shared<zorel::properties::Property>("normal_image_path", first));

  PropertiesImagePushButton button(&w.panel, "menu/extra");
  ASSERT_NE(button.current_image(), nullptr);
  // The cast holds because the host creates every image as a MemoryImage.
  EXPECT_EQ(static_cast<Nimb::MemoryImage*>(button.current_image())->mFilePath, first);
  EXPECT_TRUE(button.is_incomplete());
  // Only a normal image: hovered or pressed, it shows nothing.
  button.on_activate();
  EXPECT_EQ(button.current_image(), nullptr);
  button.on_deactivate();
  EXPECT_NE(button.current_image(), nullptr);

  // Only the property changes and the button is not called, so it has to notice the new path by
  // itself.
  record->find_own_property("normal_image_path")->set_value(second);
  ASSERT_NE(button.current_image(), nullptr);
  EXPECT_EQ(static_cast<Nimb::MemoryImage*>(button.current_image())->mFilePath, second);

  button.set_active_image_path(first);
  button.set_selected_image_path(first);
  // The host does not know this path, so no image loads and the button stays incomplete although
  // all four paths are set.
  button.set_disabled_image_path(w.world.folder / "absent.png");
  EXPECT_TRUE(button.is_incomplete());
  button.set_disabled_image_path(second);
  EXPECT_FALSE(button.is_incomplete());
  button.on_activate();
  // The active and the selected image are both the first file, while the normal one is the second
  // by now.
  button.on_select();
  EXPECT_EQ(static_cast<Nimb::MemoryImage*>(button.current_image())->mFilePath, first);
  // Without a normal image nothing is shown, even though the button is selected and its selected
  // image is still set.
  button.set_normal_image_path("");
  EXPECT_EQ(button.current_image(), nullptr);
}

}  // namespace
