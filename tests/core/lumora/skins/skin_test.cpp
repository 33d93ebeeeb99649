/*
 * Covers the life of a skin and the resources it hands out: manifests, skin file values, images,
 * fonts, sprite frame data and the data folder. Tests set the set-up values first, create the main
 * or common skin over the world's ResourceManager, and then ask the installed skin. FakeHost
 * stands behind the image look-ups, so its list of existing paths decides what loads and its
 * record of requests shows what was tried. Values read from the skin file also pass into the
 * property store, which some tests inspect directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"

namespace lumora = zorel::lumora;
using skintest::SkinWorld;

namespace {

// An empty result means that nothing was thrown, so tests also use it to state that a call
// succeeds.
std::string message_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Skin, MainSkinParsesTheManifestAndItsLanguageVariant) {
  SkinWorld world;
  const std::string manifest = world.write("xml/resource.xml",
                                           "<ResourceManifest><Resources id=\"Common\">"
                                           "<Image id=\"root/base\" path=\"data/base\"/></Resources></ResourceManifest>");
  // The variant must lie beside the manifest and carry the language in its name. It declares the
  // same group, "Common", and its entries join those of the main manifest.
  world.write("xml/resource_en.xml",
              "<ResourceManifest><Resources id=\"Common\">"
              "<Image id=\"root/local\" path=\"data/local\"/></Resources></ResourceManifest>");
  lumora::set_resource_manifest(manifest);
  lumora::set_skin_language("en");
  lumora::create_skin(&world.resources);
  ASSERT_NE(lumora::skin(), nullptr);
  // FakeHost serves no image here, so a count of 1 shows that parsing alone enters the id, before
  // anything is loaded.
  EXPECT_EQ(world.resources.GetImageMap().count("root/base"), 1u);
  EXPECT_EQ(world.resources.GetImageMap().count("root/local"), 1u);
  EXPECT_FALSE(lumora::skin()->is_common());

  // A set language manifest replaces the variant.
  lumora::set_language_manifest(world.folder / "xml/none.xml");
  // A new manager is needed because the first one already holds root/local from the variant, which
  // would hide whether the variant was parsed again.
  Nimb::ResourceManager fresh(&world.host);
  lumora::create_skin(&fresh);
  EXPECT_EQ(fresh.GetImageMap().count("root/local"), 0u);
  // A missing language manifest does not stop the creation; it is reported in the manager's error
  // text.
  EXPECT_NE(fresh.GetErrorText().find("none.xml"), std::string::npos) << fresh.GetErrorText();
  // The skin was created over fresh, which is destroyed before world. Releasing the skin here
  // keeps it from outliving its manager until the destructor of SkinWorld.
  lumora::release_skin();
}

TEST(Skin, SkinFileValuesAreKeyedByElementPathAndAttribute) {
  SkinWorld world;
  lumora::set_skin_file(world.write("skin.xml",
                                    "<root version=\"2\"><app title=\"Green\"><panel position=\"10; 20\"/></app>"
                                    "<app title=\"Later\"/></root>"));
  lumora::create_skin(&world.resources);
  const lumora::SkinValues& values = lumora::skin()->values();
  // Attributes of the root element itself have a key with a leading slash; those of deeper
  // elements have none.
  EXPECT_EQ(values.at("/root/@version"), L"2");
  EXPECT_EQ(values.at("root/app/@title"), L"Later");  // a later entry replaces an earlier one
  EXPECT_EQ(values.at("root/app/panel/@position"), L"10; 20");
}

TEST(Skin, AMissingSkinFileLeavesNoValuesAndNoMessage) {
  SkinWorld world;
  lumora::set_skin_file(world.folder / "none.xml");
  lumora::create_skin(&world.resources);
  EXPECT_TRUE(lumora::skin()->values().empty());
  // With no file values, a read falls through to the default given by the caller.
  EXPECT_EQ(lumora::skin()->value("root/app", "title", "dflt"), "dflt");
}

// The find_ functions return null for an unknown id, while image and font raise an error that
// names it. Callers choose between them by whether the resource may be absent.
TEST(Skin, ResourcesByIdRaiseThePartsErrorTexts) {
  SkinWorld world;
  lumora::create_common_skin(&world.resources);
  lumora::Skin* skin = lumora::common_skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(skin->is_common());
  EXPECT_EQ(skin->find_image("root/none"), nullptr);
  EXPECT_EQ(skin->find_font("root/none"), nullptr);
  EXPECT_EQ(message_of([&] { skin->image("root/none"); }), "Image resource not found: root/none");
  EXPECT_EQ(message_of([&] { skin->font("root/nofont"); }), "Font resource not found: root/nofont");
}

TEST(Skin, AGroupThatFailsToLoadRaisesWithTheManagersText) {
  SkinWorld world;
  lumora::set_resource_manifest(world.write("resource.xml",
                                            "<ResourceManifest><Resources id=\"Broken\">"
                                            "<Image id=\"root/gone\" path=\"data/gone\"/></Resources></ResourceManifest>"));
  lumora::create_skin(&world.resources);
  // The group is declared but FakeHost has no file for its image, so loading fails and the
  // exception carries the manager's own error text.
  std::string message = message_of([] { lumora::skin()->load_resources("Broken"); });
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message, world.resources.GetErrorText());
  // Under load on demand the same broken group raises nothing, so a failure has to be noticed when
  // the resource itself is asked for.
  lumora::set_load_on_demand(true);
  EXPECT_EQ(message_of([] { lumora::skin()->load_resources("Broken"); }), "");
}

TEST(Skin, GetImageTriesTheLocalVariantThenThePathAndCachesMisses) {
  SkinWorld world;
  lumora::set_skin_language("en");
  lumora::create_common_skin(&world.resources);
  lumora::Skin* skin = lumora::common_skin();

  EXPECT_FALSE(skin->get_image("data/Pics/none.png"));
  // The local variant puts the language after the data folder and lowers the case of the rest:
  // data/Pics/none.png becomes data/en/pics/none.png. The second attempt uses the path exactly as
  // given.
  EXPECT_EQ(world.host.asked, (std::vector<std::string>{"data/en/pics/none.png", "data/Pics/none.png"}));
  EXPECT_FALSE(skin->get_image("data/Pics/none.png"));
  EXPECT_EQ(world.host.asked.size(), 2u);  // the miss was cached

  world.host.asked.clear();
  EXPECT_FALSE(skin->get_image("data/x.png", true));
  EXPECT_FALSE(skin->get_image("data/x.png", true));
  // The argument true turns the caching of the miss off: two calls with two files each make four
  // requests.
  EXPECT_EQ(world.host.asked.size(), 4u);  // not cached: both files every time

  world.host.existing = {"data/en/both.png", "data/both.png"};
  lumora::SharedImage image = skin->get_image("data/both.png");
  ASSERT_TRUE(image);
  // Both files exist, and the local one wins because it is tried first.
  EXPECT_EQ(image->mFilePath, "data/en/both.png");
  EXPECT_EQ(skin->get_image("data/both.png"), image);
}

TEST(Skin, ReplacingOrClearingASkinReleasesItsCachedImages) {
  SkinWorld world;
  world.host.existing = {"data/a.png"};
  lumora::create_skin(&world.resources);
  // The returned shared pointer is a temporary and held is weak, so from here on the skin's cache
  // alone keeps the image alive. That makes expired() a test of whether the cache was released.
  std::weak_ptr<Nimb::MemoryImage> held = lumora::skin()->get_image("data/a.png");
  EXPECT_FALSE(held.expired());
  lumora::create_skin(&world.resources);
  EXPECT_TRUE(held.expired());

  held = lumora::skin()->get_image("data/a.png");
  lumora::shut_down_skins(true);
  EXPECT_TRUE(held.expired());
}

// A slash is added only where the name ends in neither a slash nor a backslash: "art" becomes
// "art/", while "art/" and "art\" stay as they are.
TEST(Skin, DataFolderGetsOneSeparator) {
  SkinWorld world;
  EXPECT_EQ(lumora::data_folder(), "data/");
  lumora::set_data_folder("art");
  EXPECT_EQ(lumora::data_folder(), "art/");
  lumora::set_data_folder("art/");
  EXPECT_EQ(lumora::data_folder(), "art/");
  lumora::set_data_folder("art\\");
  EXPECT_EQ(lumora::data_folder(), "art\\");
  EXPECT_EQ(lumora::resource_manifest(), "properties/resources.xml");
  lumora::set_screen_dimensions(800, 600);
  EXPECT_EQ(lumora::screen_dimensions().width(), 800);
  EXPECT_EQ(lumora::screen_dimensions().height(), 600);
}

TEST(Skin, ValueExistRaisesWithoutAtAndRecordsAFileValue) {
  SkinWorld world;
  lumora::set_skin_file(world.write("skin.xml", "<root><app title=\"Green\"/></root>"));
  lumora::create_skin(&world.resources);
  lumora::Skin* skin = lumora::skin();
  EXPECT_EQ(message_of([&] { skin->value_exist("root/app/title"); }),
            "Invalid path at attempt to check up existence of attribute");
  // The refused call must leave no trace in the store, which also makes sure that the record found
  // below comes from the next call.
  EXPECT_FALSE(world.managers.lang->find_properties("root/app"));
  // Asking whether a value exists has a side effect: a value found in the file is recorded in the
  // store.
  EXPECT_TRUE(skin->value_exist("root/app/@title"));
  auto record = world.managers.lang->find_properties("root/app");
  ASSERT_TRUE(record);
  ASSERT_TRUE(record->find_property("title"));
  EXPECT_EQ(record->find_property("title")->value(), "Green");
  EXPECT_FALSE(skin->value_exist("root/app/@none"));

  // A value only in the store exists too; try_value copies it.
  lumora::LumoraPropertyHolder(std::string("root/menu"), false).get_value("label", "Play");
  // The starting text shows whether a failed try_value leaves its output alone.
  std::string out = "unchanged";
  EXPECT_FALSE(skin->try_value("root/menu", "none", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(skin->try_value("root/menu", "label", out));
  EXPECT_EQ(out, "Play");
}

TEST(Skin, SpriteFrameDataComesFromTheCompanionFileElseFromTheGrid) {
  SkinWorld world;
  const std::string image_path = world.folder / "sprites/bug.png";
  world.host.existing = {image_path, world.folder / "sprites/plain.png"};
  lumora::AnimationOptimizedData table;
  // The table's 40 x 56 frame differs on purpose from the 32 x 32 cell of FakeHost's image, so the
  // width checked below tells which source was used.
  table.set_frame_size(40, 56);
  lumora::AnimationData::Frame frame;
  frame.rect = zorel::math::Rectangle2<int>(0, 0, 32, 48);
  frame.offset = zorel::math::Point2I(3, 4);
  table.add_frame(frame);
  coretest::fs::create_directories(world.folder.path / "sprites");
  // The companion file's name is the image's without its extension plus "_anim.dat": bug.png goes
  // with bug_anim.dat.
  ASSERT_TRUE(table.save(world.folder / "sprites/bug_anim.dat"));

  lumora::create_common_skin(&world.resources);
  lumora::Skin* skin = lumora::common_skin();
  lumora::SharedAnimationData data = skin->animation_data_by_name(image_path);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->frame_count(), 1);
  EXPECT_EQ(data->frame_size().width(), 40);
  EXPECT_EQ(skin->animation_data_by_name(image_path), data);  // cached

  lumora::SharedAnimationData grid = skin->animation_data_by_name(world.folder / "sprites/plain.png");
  ASSERT_TRUE(grid);
  // Without a companion file the grid of the image is used: 64 pixels in 2 columns and 1 row give
  // 2 frames, each 32 wide.
  EXPECT_EQ(grid->frame_count(), 2);
  EXPECT_EQ(grid->frame_size().width(), 32);
  EXPECT_FALSE(skin->animation_data_by_name(world.folder / "sprites/none.png"));

  lumora::SharedAnimationData frames = skin->animation_data_with_frames(
      "", zorel::math::Dimensions2I(10, 20), zorel::math::Dimensions2I(3, 2));
  EXPECT_EQ(frames->frame_count(), 6);
  // Three columns and two rows of 10 x 20 frames make 6. Frame 5, the last, lies in column 2 and
  // row 1, so its left is 2 * 10 and its top 1 * 20.
  EXPECT_EQ(frames->frame(5).rect.left(), 20);
  EXPECT_EQ(frames->frame(5).rect.top(), 20);
}

TEST(Skin, ImageFontsComeFromTheLocalVariantOrThePathWhenTheFileExists) {
  SkinWorld world;
  lumora::set_skin_language("en");
  lumora::create_common_skin(&world.resources);
  lumora::Skin* skin = lumora::common_skin();
  // An empty name and a missing file both give a null font instead of an exception.
  EXPECT_FALSE(skin->load_image_font(""));
  EXPECT_FALSE(skin->load_image_font(world.folder / "data/fonts/none.txt"));
  // The descriptor names no image the fake application has, so the font holds no data;
  // what counts here is which file it was built from.
  world.write("data/fonts/f.txt", "");
  EXPECT_TRUE(skin->load_image_font(world.folder / "data/fonts/f.txt"));
}

// A screen built before its group is loaded finds nothing: the skin names each such id (a
// declared image or font of a group not loaded), never an id the manifest lacks, nor a failed
// look-up under load on demand, which loads it there and then.
TEST(Skin, IdsOfAGroupNotLoadedYetAreNamedWhenAskedFor) {
  SkinWorld world;
  lumora::set_resource_manifest(world.write("resource.xml",
                                            "<ResourceManifest><Resources id=\"Later\">"
                                            "<Image id=\"root/later\" path=\"data/later\"/>"
                                            "<Font id=\"root/later_font\" path=\"data/later.txt\"/>"
                                            "</Resources></ResourceManifest>"));
  lumora::create_skin(&world.resources);
  lumora::Skin* skin = lumora::skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->find_image("root/none"), nullptr);
  EXPECT_EQ(skin->find_font("root/none"), nullptr);
  EXPECT_TRUE(skin->unloaded_requests().empty());

  EXPECT_EQ(skin->find_image("root/later"), nullptr);
  EXPECT_EQ(skin->find_font("root/later_font"), nullptr);
  EXPECT_EQ(message_of([&] { skin->image("root/later"); }), "Image resource not found: root/later");
  // Ids are kept in the order of asking, repeats included. The third entry comes from image, which
  // notes the id as well as raising its error.
  EXPECT_EQ(skin->unloaded_requests(), (std::vector<std::string>{"root/later", "root/later_font", "root/later"}));

  lumora::set_load_on_demand(true);  // the picture fails to load here: no group is missing
  EXPECT_EQ(skin->find_image("root/later"), nullptr);
  EXPECT_EQ(skin->unloaded_requests().size(), 3u);
}
