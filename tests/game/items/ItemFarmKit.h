#pragma once
// A game whose current farm is a real one, built from a location document of the test, so
// that items added to the game act on it.
#include <map>
#include <memory>
#include <string>

#include "core/lumora/gui/text/text_test_kit.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/farm/Farm.h"
#include "game/farm/Product.h"
#include "game/items/Weapon.h"
#include "game/session/GameRoot.h"
#include "game/state/GameHolder.h"
#include "tests/game/farm/FarmFixture.h"
#include "tests/game/support/RealFarmServices.h"

namespace itemfarm {

namespace gv = zorel::green_vale;

class FarmServices : public gametest::RealFarmServices {
 public:
  bool is_bonus_product(const gv::InventoryItem& item) override {
    auto* product = dynamic_cast<const gv::Product*>(&item);
    return product && !product->bonuses().empty();
  }
  std::string weapon_cursor(const gv::Weapon& weapon) override { return weapon.cursor(); }
  std::string weapon_name(const gv::Weapon& weapon) override { return weapon.name(); }
};

// A main skin holding the storage pictures of every level name of the tests' documents.
struct StorageSkin {
  skintest::SkinWorld world;
  texttest::Resources resources{&world.host};
  StorageSkin() {
    zorel::lumora::set_resource_manifest(world.folder / "none.xml");
    zorel::lumora::set_skin_file(world.write("skin.xml", "<root/>"));
    zorel::lumora::set_text_file(world.write("en.xml", "<root/>"));
    zorel::lumora::create_skin(&resources);
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      for (const char* part : {"storage", "content", "mask"})
        resources.add_image("root/product_storage/product_storage_" + n + "/" + part, 4, 4);
      for (const char* part : {"barrel", "water", "mask"})
        resources.add_image("root/water_storage/water_storage_" + n + "/" + part, 4, 4);
    }
  }
};

// The location document is written under the location's name, which each test makes its own.
struct FarmGame {
  StorageSkin skin;
  FarmServices services;
  farmtest::CommonTree tree;
  gv::GameRoot game;
  std::shared_ptr<gv::GameHolder> holder = std::make_shared<gv::GameHolder>(&game);

  FarmGame(const std::string& location, const std::string& farm_children, const std::string& properties = "")
      : tree(properties) {
    farmtest::write_location(location, "time=\"60\"", farm_children);
    game.set_location(location);
  }
  gv::Farm& farm() { return *game.get_current_farm(); }
  int count(const gv::InventoryItem& item) { return game.get_inventory_for(item).count(item); }
};

// Storage levels of a location document: (capacity, price) for each.
inline std::string levels(const std::string& element, std::initializer_list<std::pair<int, int>> values) {
  std::string text = "<" + element + ">";
  int i = 0;
  for (const auto& v : values) {
    text += "<l object=\"" + element + "_" + std::to_string(++i) + "\" position=\"10; 10\" progress_height=\"20\""
            " capacity=\"" + std::to_string(v.first) + "\" price=\"" + std::to_string(v.second) + "\" />";
  }
  return text + "</" + element + ">";
}

}  // namespace itemfarm
