// A farm day's controls, as they are made, make ready the pictures the day can draw whenever a
// wave brings them: every loaded turn of the pests of the farm's waves, the pest's target mark,
// the thirsty plant's pot, the prizes of the farm's prize set, the heart rows, the farm's signs,
// the quest objects the pests carry, the bursts over the panel's numbers and the village's
// thieves with the sets of them carrying their product (loaded then if need be), and every
// stage (with its red picture of thirst) and product of the plants on the beds and of the seeds
// held; the cursors of a click on the field are made ready too. A screen change before the day
// gives back the pixels of pictures not drawn yet, which their file makes again as the day
// starts; drawing one of the day's pictures afterwards, in software or in 3-D, must not make
// them again, while a pest no wave brings still gives its pixels back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/CursorManager.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/Vegetation.h"
#include "game/items/InventoryManager.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"
#include "game/state/Game.h"
#include "tests/engine/gfx/FakeDevice3D.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;

const char* const kSets[] = {"move", "stand", "eat", "hit"};

// A 3-D display on a recording device, published for the images made while it lives; none in
// software.
class Display {
 public:
  explicit Display(bool three_d) {
    if (!three_d) return;
    host_ = std::make_unique<gfxtest::D3DTestHost>();
    d3d_ = std::make_unique<Nimb::D3DInterface>(std::make_unique<gfxtest::FakeDirect3D>(&device_));
    host_->d3d = d3d_.get();
    EXPECT_TRUE(d3d_->Init(0, 800, 600, true));
  }
  // The form the display draws the picture from is made: the software copy, or the texture.
  bool ready(Nimb::MemoryImage* image) const {
    return d3d_ ? image->HasCurrentTexture() : image->mNativeAlphaData != nullptr;
  }
  // The display's read of the pictures for a draw: the software copy, or the texture.
  void draw(const std::vector<Nimb::MemoryImage*>& images) {
    for (Nimb::MemoryImage* image : images) {
      if (d3d_) {
        d3d_->CreateImageTexture(image);
        continue;
      }
      image->GetNativeAlphaData(image->mApp->GetNativeDisplay());
      image->GetRLAlphaData();
    }
  }

 private:
  gfxtest::FakeDevice3D* device_ = nullptr;
  std::unique_ptr<gfxtest::D3DTestHost> host_;
  std::unique_ptr<Nimb::D3DInterface> d3d_;
};

// Loads a kind's pictures as the pests' loading screen does.
void load_kind(gv::Farm* farm, const std::string& kind) {
  gv::Bug bug(farm);
  bug.set_kind(kind);
  bug.load_animations();
}

// The loaded pictures of these sets of the kind, each once (the left turns are the right ones).
std::set<Nimb::MemoryImage*> pictures_of(gv::Game& game, const std::string& kind,
                                         const std::vector<std::string>& sets) {
  std::set<Nimb::MemoryImage*> found;
  for (const std::string& set_name : sets) {
    gv::BugAnimationSet& set = game.get_bug_animations(set_name);
    if (!set.has_kind(kind)) continue;
    for (Nimb::Image* image : set.images(kind, kind))
      if (auto* memory = dynamic_cast<Nimb::MemoryImage*>(image)) found.insert(memory);
  }
  return found;
}

// A picture of the image cache's group shared by the field's objects.
Nimb::MemoryImage* common_picture(const std::string& file) {
  return dynamic_cast<Nimb::MemoryImage*>(gv::ResourceManager::instance().get_image("common", file));
}

// Each picture's file makes its pixels again, counted.
void give_sources(const std::vector<Nimb::MemoryImage*>& images, int* decodes) {
  for (Nimb::MemoryImage* image : images) {
    auto file =
        std::make_shared<std::vector<uint32_t>>(image->GetBits(), image->GetBits() + image->mWidth * image->mHeight);
    image->SetPixelSource([file, decodes](uint32_t* bits, int width, int height) {
      ++*decodes;
      std::copy(file->begin(), file->begin() + width * height, bits);
      return true;
    });
  }
}

// The screen change's release, for these pictures.
void release(const std::vector<Nimb::MemoryImage*>& images) {
  for (Nimb::MemoryImage* image : images) image->DropBitsNotDrawn();
}

struct DisplayCase {
  const char* name;
  bool three_d;
};
const DisplayCase kDisplays[] = {{"software", false}, {"3-D", true}};

// On location_1's farm with location_2's waves: their pests, the mark, the pot, the prizes, the
// hearts, the quest objects a quest asks for that their pests carry, the panel's bursts and
// location_2's thief (a cricket carrying strawberries, whose carrying set nothing loaded before
// the day).
TEST(DayPicturesReady, TheDaysPicturesDrawWithoutDecodingAndAnUnneededPestGivesItsPixelsBack) {
  for (const DisplayCase& c : kDisplays) {
    SCOPED_TRACE(c.name);
    Display display(c.three_d);
    hudfarm::FarmDay day;
    gv::Game& game = *day.farm->game();
    day.farm->bug_arriver().load("location_2");
    const std::set<std::string> kinds = day.farm->bug_arriver().bug_kinds();
    ASSERT_FALSE(kinds.empty());
    ASSERT_EQ(kinds.count("bat"), 0u) << "the unneeded kind must be one no wave of this farm brings";
    ASSERT_EQ(day.farm->bug_arriver().thief_templates().size(), 1u);
    // The panel's bursts are the common skin's, which the program's start gives the main
    // skin's resource manager, naming their files from the working folder.
    struct CommonSkin {
      const std::string data_folder = zorel::lumora::data_folder();
      CommonSkin() {
        zorel::lumora::set_data_folder("");
        zorel::lumora::set_common_skin_file("xml/common_skin.xml");
        zorel::lumora::create_common_skin(zorel::lumora::skin()->resource_manager());
      }
      ~CommonSkin() {
        zorel::lumora::release_common_skin();
        zorel::lumora::set_data_folder(data_folder);
      }
    } common_skin;
    // A quest asks for crickets' kite spools and flies' lens shards; none for snails' shells.
    game.add_task_items("kite_spool", 1);
    game.add_task_items("lens_shard", 1);
    std::vector<Nimb::MemoryImage*> wanted;
    for (const std::string& kind : kinds) {
      load_kind(day.farm.get(), kind);
      for (Nimb::MemoryImage* image : pictures_of(game, kind, {kSets, kSets + 4})) wanted.push_back(image);
    }
    auto skin_picture = [](const char* id) { return dynamic_cast<Nimb::MemoryImage*>(zorel::lumora::skin()->image(id)); };
    for (const char* id : {"root/bug/target", "root/waterpot", "root/quest_items/kite_spool"})
      wanted.push_back(skin_picture(id));
    for (const char* burst :
         {"root/particles/water-changes", "root/particles/products-changes", "root/particles/money-changes"})
      wanted.push_back(zorel::lumora::common_skin()->image_by_path(burst).get());
    // location_1's prizes (its farm's prize set), the hearts over a pest or a plant, its signs
    // of an empty well and of full crates, and the auras of location_2's pests of levels 1, 2.
    for (const char* file : {"data/prize_items/gold_coin", "data/prize_items/water_drop", "data/prize_items/exp_star",
                             "data/hud/heart", "data/game/signs/no_water", "data/game/signs/storage_full",
                             "data/game/auras/aura_1", "data/game/auras/aura_2"})
      wanted.push_back(common_picture(file));
    load_kind(day.farm.get(), "bat");
    const std::set<Nimb::MemoryImage*> bat = pictures_of(game, "bat", {kSets, kSets + 4});
    std::vector<Nimb::MemoryImage*> unneeded(bat.begin(), bat.end());
    unneeded.push_back(common_picture("data/prize_items/gold_bag"));  // another village's prize
    unneeded.push_back(common_picture("data/game/auras/aura_3"));     // a level of other waves
    unneeded.push_back(skin_picture("root/quest_items/snail_shell"));  // no quest asks for it
    unneeded.push_back(skin_picture("root/quest_items/lens_shard"));   // no wave brings a fly
    ASSERT_GE(wanted.size(), kinds.size() * 5 + 14);
    for (Nimb::MemoryImage* image : wanted) ASSERT_NE(image, nullptr);
    ASSERT_FALSE(unneeded.empty());
    ASSERT_FALSE(game.get_bug_animations("stoled_p_strawberry_1").has_kind("cricket"));
    int decodes = 0, unneeded_decodes = 0;
    give_sources(wanted, &decodes);
    give_sources(unneeded, &unneeded_decodes);

    release(wanted);
    release(unneeded);
    gv::FarmDayControls::attach(*day.farm, &day.root);
    const std::set<Nimb::MemoryImage*> carrying = pictures_of(game, "cricket", {"stoled_p_strawberry_1"});
    EXPECT_EQ(carrying.size(), 5u) << "the thief's carrying set is loaded as the day starts";
    for (Nimb::MemoryImage* image : carrying) EXPECT_TRUE(display.ready(image)) << image->mFilePath;
    EXPECT_EQ(decodes, static_cast<int>(wanted.size())) << "made again as the day starts";
    decodes = 0;
    display.draw(wanted);
    EXPECT_EQ(decodes, 0);
    for (Nimb::MemoryImage* image : unneeded) {
      EXPECT_EQ(image->mBits, nullptr);
      EXPECT_EQ(image->mNativeAlphaData, nullptr);
      EXPECT_EQ(image->mTextureData, nullptr);
    }
    display.draw(unneeded);
    EXPECT_EQ(unneeded_decodes, static_cast<int>(unneeded.size()));
  }
}

// The stages and products of a plant on a bed (a carrot) and of a held seed (a tulip) draw
// without decoding once the day starts; a plant neither planted nor held (a rose) still gives
// its pixels back.
TEST(DayPicturesReady, TheStagesAndProductsOfPlantedAndHeldPlantsDrawWithoutDecoding) {
  struct PictureCase {
    const char* what;
    const char* id;
    bool ready;
  };
  const PictureCase kPictures[] = {
      {"the planted plant's later stage", "root/vegetations/carrot_2", true},
      {"the planted plant's product", "root/products/p_carrot_1", true},
      {"the later stage's product", "root/products/p_carrot_2", true},
      {"the held seed's first stage", "root/vegetations/tulip", true},
      {"the held seed's last stage", "root/vegetations/tulip_3", true},
      {"the held seed's last product", "root/products/p_tulip_3", true},
      {"a plant neither planted nor held", "root/vegetations/rose_2", false},
      {"its product", "root/products/p_rose_2", false},
  };
  for (const DisplayCase& c : kDisplays) {
    SCOPED_TRACE(c.name);
    Display display(c.three_d);
    hudfarm::FarmDay day;
    day.plant("carrot", 0);
    auto seed = std::make_shared<gv::Vegetation>();
    seed->set_kind("tulip");
    day.farm->inventory().add(seed);
    std::vector<Nimb::MemoryImage*> pictures;
    for (const PictureCase& p : kPictures) {
      pictures.push_back(dynamic_cast<Nimb::MemoryImage*>(zorel::lumora::skin()->image(p.id)));
      ASSERT_NE(pictures.back(), nullptr) << p.id;
    }
    int decodes = 0;
    give_sources(pictures, &decodes);
    release(pictures);
    gv::FarmDayControls::attach(*day.farm, &day.root);
    for (size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(kPictures[i].what);
      EXPECT_EQ(display.ready(pictures[i]), kPictures[i].ready);
      decodes = 0;
      display.draw({pictures[i]});
      EXPECT_EQ(decodes, kPictures[i].ready ? 0 : 1);
    }
  }
}

// The red picture of thirst of every stage a planted carrot (on two beds) or a held tulip seed
// can show is made and made ready as the day starts, one per stage: the stage picture's alpha
// over pure red. A stage of a plant neither planted nor held (a rose) has its red picture made
// at its first need only.
TEST(DayPicturesReady, TheRedPicturesOfThirstOfTheDaysStagesAreReadyAndSharedByTheirPlants) {
  struct ThirstCase {
    const char* stage;
    bool ready;
  };
  const ThirstCase kStages[] = {
      {"carrot", true}, {"carrot_2", true}, {"tulip", true}, {"tulip_3", true}, {"rose_2", false},
  };
  for (const DisplayCase& c : kDisplays) {
    SCOPED_TRACE(c.name);
    Display display(c.three_d);
    hudfarm::FarmDay day;
    const std::shared_ptr<gv::Vegetation> carrots[] = {day.plant("carrot", 0), day.plant("carrot", 1)};
    auto seed = std::make_shared<gv::Vegetation>();
    seed->set_kind("tulip");
    day.farm->inventory().add(seed);
    gv::FarmDayControls& view = gv::FarmDayControls::attach(*day.farm, &day.root);
    // Both carrots dry out and are drawn with their tint.
    Nimb::MemoryImage canvas;
    canvas.Create(800, 600);
    for (const auto& carrot : carrots) {
      carrot->update(0.0f);
      for (int second = 0; second < 600 && carrot->thirst_alpha() <= 0.0f; ++second) carrot->update(1.0f);
      ASSERT_GT(carrot->thirst_alpha(), 0.0f);
      ASSERT_STREQ(carrot->name(), "carrot");
      Nimb::Graphics g(&canvas);
      carrot->draw(&g);
    }
    EXPECT_EQ(view.thirst_picture("carrot", carrots[0]->image()).use_count(), 1 + 1 + 2)
        << "the view's, this one and the two carrots'";
    for (const ThirstCase& t : kStages) {
      SCOPED_TRACE(t.stage);
      auto* picture = dynamic_cast<Nimb::MemoryImage*>(zorel::lumora::skin()->image(std::string("root/vegetations/") + t.stage));
      ASSERT_NE(picture, nullptr);
      const std::shared_ptr<Nimb::MemoryImage> red = view.thirst_picture(t.stage, picture);
      ASSERT_NE(red, nullptr);
      EXPECT_EQ(display.ready(red.get()), t.ready);
      EXPECT_EQ(view.thirst_picture(t.stage, picture), red) << "one per stage";
      ASSERT_EQ(red->mWidth, picture->mWidth);
      ASSERT_EQ(red->mHeight, picture->mHeight);
      const uint32_t* source = picture->GetBits();
      const uint32_t* bits = red->GetBits();
      int wrong = 0;
      for (int i = 0; i < picture->mWidth * picture->mHeight; ++i)
        wrong += bits[i] != ((source[i] & 0xFF000000u) | 0xFF0000u);
      EXPECT_EQ(wrong, 0);
    }
  }
}

// The cursors of a click on the field (the weapon's for an attack) draw without decoding once
// made ready; the shop's and the town's still give their pixels back.
TEST(DayPicturesReady, TheDaysCursorsDrawWithoutDecodingAndTheShopsGiveTheirPixelsBack) {
  for (const DisplayCase& c : kDisplays) {
    SCOPED_TRACE(c.name);
    Display display(c.three_d);
    hudfarm::FarmDay day;
    gv::CursorManager cursors;
    cursors.set_weapon_cursor("attack_rake");
    cursors.enable(true);
    auto cursor = [](const std::string& name) {
      return dynamic_cast<Nimb::MemoryImage*>(
          gv::ResourceManager::instance().get_image("cursor", "data/cursors/" + name));
    };
    std::vector<Nimb::MemoryImage*> wanted, unneeded;
    for (const char* name :
         {"normal", "gather_product", "select", "select_helper", "pour", "attack_rake", "helper_pour"})
      wanted.push_back(cursor(name));
    for (const char* name : {"buy", "sell", "talk", "attack"}) unneeded.push_back(cursor(name));
    for (Nimb::MemoryImage* image : wanted) ASSERT_NE(image, nullptr);
    for (Nimb::MemoryImage* image : unneeded) ASSERT_NE(image, nullptr);
    int decodes = 0, unneeded_decodes = 0;
    give_sources(wanted, &decodes);
    give_sources(unneeded, &unneeded_decodes);

    release(wanted);
    release(unneeded);
    cursors.make_day_cursors_ready();
    EXPECT_EQ(decodes, static_cast<int>(wanted.size())) << "made again as the day starts";
    decodes = 0;
    display.draw(wanted);
    EXPECT_EQ(decodes, 0);
    display.draw(unneeded);
    EXPECT_EQ(unneeded_decodes, static_cast<int>(unneeded.size()));
    cursors.enable(false);
  }
}

}  // namespace
