// The item prototypes: what a load registers from the bundled items document, the plant kinds
// list, fresh copies, replacement, and the names of a loaded save kept beside the configured
// ones in their order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/farm/ItemCreator.h"
#include "game/items/InventoryManager.h"
#include "game/farm/PowerUpItem.h"
#include "game/farm/Product.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/items/Weapon.h"
#include "game/session/GameRoot.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/items/ItemFarmKit.h"

using namespace zorel::green_vale;

namespace {

// Loads an ItemCreator under small configuration documents and compares the prototype names, kinds
// and copies it gives. The configuration is never passed to load(): an ItemsDocument or CommonTree
// is constructed first and stays alive while load() runs, and the holder is the one argument.
// names_of() lists the prototypes in the creator's own order, so the expected vectors check order
// as well as content; a null kind lists them all. Prototypes also arrive through
// register_prototype(), either directly or as the sink of an inventory being read, and
// create_item() then hands out copies.
std::vector<std::string> names_of(const ItemCreator& creator, const char* kind = nullptr) {
  std::vector<std::string> names;
  for (const auto& entry : creator.prototypes())
    if (!kind || std::string(entry.second->kind()) == kind) names.push_back(entry.first);
  return names;
}

// Members are built in this order and destroyed in reverse, so the skin, the tree and the services
// exist before the game and the creator and outlive them. The tests compare holder with the one
// that created items carry.
struct Creator : ::testing::Test {
  itemfarm::StorageSkin skin;
  farmtest::CommonTree tree;
  itemfarm::FarmServices services;
  GameRoot game;
  std::shared_ptr<GameHolder> holder = std::make_shared<GameHolder>();
  ItemCreator creator;
};

TEST_F(Creator, TheBundledDocumentGivesWeaponsWaterStoragesAndWells) {
  itemdata::ItemsDocument document{itemdata::ItemsDocument::Bundled{}};
  creator.load(holder);
  EXPECT_EQ(names_of(creator, "weapon"),
            (std::vector<std::string>{"copper_trowel", "garden_rake", "silver_shears", "simple_sword"}));
  EXPECT_EQ(names_of(creator, "add_water_per_day"),
            (std::vector<std::string>{"well_crystal", "well_crystal_big", "well_stone", "well_wood"}));
  EXPECT_EQ(names_of(creator, "vegetation"), (std::vector<std::string>{"romashka"}));
  for (const char* name : {"water", "water_storage", "product_storage"}) EXPECT_TRUE(creator.has_item(name)) << name;
  EXPECT_TRUE(names_of(creator, "upgrade_farm").empty());
  // create_item() returns the base type, so the cast also checks the class: a prototype of another
  // class would give null here.
  auto storage = std::dynamic_pointer_cast<StorageItem>(creator.create_item("product_storage"));
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->game_holder(), holder);
  auto sword = std::dynamic_pointer_cast<Weapon>(creator.create_item("simple_sword"));
  ASSERT_TRUE(sword);
  EXPECT_EQ(sword->cursor(), "attack");
}

TEST_F(Creator, WithoutAnyConfigurationTheFixedItemsAreThere) {
  itemdata::ItemsDocument document("<nothing />");
  creator.load(holder);
  EXPECT_EQ(names_of(creator), (std::vector<std::string>{"altar", "clock", "horn", "neptun", "owl", "product_storage",
                                                        "romashka", "water", "water_storage"}));
  // Each power-up by the word of its kind, tied to the game's holder.
  for (const char* name : {"owl", "altar", "neptun", "horn", "clock"}) {
    std::shared_ptr<InventoryItem> made = creator.create_item(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(std::string(made->kind()), std::string(name) + "_inventory");
  }
  EXPECT_EQ(std::static_pointer_cast<OwlItem>(creator.create_item("owl"))->game_holder(), holder);
  EXPECT_EQ(std::static_pointer_cast<PowerUpItem>(creator.create_item("clock"))->game_holder(), holder);
}

TEST_F(Creator, ThePlantListIsSplitAndTrimmed) {
  farmtest::CommonTree plants("<vegetations vegetations=\" tulip ;rose;  carrot\" />");
  itemdata::ItemsDocument document("<nothing />");
  ItemCreator own;
  own.load(holder);
  // The list is split at semicolons and the blanks around each name are cut: " tulip ;rose;
  // carrot" gives three clean names, which come out sorted. The kind filter leaves out the fixed
  // items.
  EXPECT_EQ(names_of(own, "vegetation"), (std::vector<std::string>{"carrot", "rose", "tulip"}));
}

TEST_F(Creator, CopiesAreFreshAndAReplacedPrototypeLeavesEarlierCopiesAlone) {
  itemdata::ItemsDocument document("<weapons><hoe_c attack=\"2\" /><spade_c attack=\"4\" /></weapons>");
  creator.load(holder);
  auto a = creator.create_item("hoe_c"), b = creator.create_item("hoe_c");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(std::static_pointer_cast<Weapon>(a)->attack(), 2.0f);
  EXPECT_EQ(creator.create_item("no_such_item"), nullptr);
  EXPECT_FALSE(creator.has_item("no_such_item"));

  Product pear;
  pear.set_name("hoe_c");  // another item under the same name
  // Prototypes are keyed by name alone, so a product can take the place of a weapon. The copy a
  // was made earlier and remains a weapon.
  creator.register_prototype(pear);
  EXPECT_STREQ(creator.create_item("hoe_c")->kind(), "product");
  EXPECT_STREQ(a->kind(), "weapon");
  pear.set_gathered(true);  // the item passed in is not kept
  EXPECT_FALSE(std::static_pointer_cast<Product>(creator.create_item("hoe_c"))->is_gathered());
}

TEST_F(Creator, ASavesNamesStayBesideTheConfiguredOnesWhichWin) {
  itemdata::ItemsDocument document("<weapons><blade_s attack=\"3\" /></weapons>");
  // Reading finds classes by their saved names, so they have to be registered before the stream is
  // read.
  register_saved_classes();
  // A saved global inventory with a weapon of the configured name and two names the
  // configuration does not know.
  InventoryManager saved(&game);
  auto old_blade = std::make_shared<Weapon>();
  old_blade->load("blade_s");
  auto key = std::make_shared<QuestItem>();
  key->set_name("old_key");
  auto fig = std::make_shared<Product>();
  fig->set_name("p_fig_1");
  saved.add(old_blade);
  saved.add(key);
  saved.add(fig);
  itemstest::Writer writer;
  saved.write(writer.out);
  // The game reads its inventories before it loads the prototypes.
  itemstest::Reader reader(writer.bytes());
  InventoryManager loaded(&game);
  // The sink turns each name found in the save into a prototype, so these three names are present
  // before load() runs.
  loaded.read(reader.in, [this](const InventoryItem& item) { creator.register_prototype(item); });
  ASSERT_TRUE(reader.in.good());
  EXPECT_EQ(names_of(creator), (std::vector<std::string>{"blade_s", "old_key", "p_fig_1"}));
  creator.load(holder);
  // The nine fixed names, blade_s from the document, and old_key and p_fig_1 from the save make
  // 12. blade_s is both saved and configured but appears once.
  EXPECT_EQ(names_of(creator), (std::vector<std::string>{"altar", "blade_s", "clock", "horn", "neptun", "old_key",
                                                        "owl", "p_fig_1", "product_storage", "romashka", "water",
                                                        "water_storage"}));
  EXPECT_STREQ(creator.create_item("old_key")->kind(), "quest_item");
  EXPECT_STREQ(creator.create_item("p_fig_1")->kind(), "product");
  // A second load changes neither the names nor their order.
  creator.load(holder);
  EXPECT_EQ(names_of(creator).size(), 12u);
}

}  // namespace
