#pragma once
// A game on a real farm with the skin texts and the panel properties that the farm shop's
// storage, water and selling panels read, for tests that drive those panels.
#include <memory>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "game/state/GameEvents.h"
#include "game/farm/Product.h"
#include "game/state/GameEventsListener.h"
#include "game/towns/Town.h"
#include "game/session/GameRoot.h"
#include "tests/game/items/ItemFarmKit.h"

namespace shoptest {

namespace gv = zorel::green_vale;

// The language texts the panels use; a price reads "<n> each" and a money line "Gold: <n>".
inline const char* panel_texts() {
  return "<root><delimiter text=\",\" />"
         "<shop_screen_farm><sell_prod price=\"%price% each\" /></shop_screen_farm>"
         "<button><shop><sell label=\"Sell\" /><sell_all label=\"Sell all\" /></shop>"
         "<buy_water label=\"Buy 1\" /><buy_water_all label=\"Fill up\" /><buy_water_exit label=\"Done\" />"
         "<water_price label=\"%price% per water\" /></button>"
         "<buy_water title=\"Buy water\" desc=\"Fresh water.\" water=\"Barrels: %current% / %total%\""
         " money=\"Gold: %money%\" />"
         "<buy_water_loc5 title=\"Spring water\" desc=\"Crystal water.\" water=\"Spring: %current% of %total%\""
         " money=\"Crystals: %money%\" />"
         "</root>";
}

// The language properties of the panels: nine slots.
inline const char* panel_properties() {
  return "<shop_screen_farm><sell_products slots_count=\"9\" /></shop_screen_farm>";
}

// Counts the money-earned events and their sum.
struct MoneyEvents : gv::GameEventsListener {
  int count = 0;
  int sum = 0;
  void on_money_earned(int amount) override {
    ++count;
    sum += amount;
  }
};

// Real farms, and towns that answer their location's name as the shop asks it.
class PanelServices : public itemfarm::FarmServices {
 public:
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    return std::make_shared<gv::SimpleTown>(&game, name);
  }
  // A new day only counts here: the farm itself stays as it is.
  void start_farm_day(gv::Farm&) override {}
};

struct PanelWorld {
  itemfarm::StorageSkin skin;
  PanelServices services;
  farmtest::CommonTree tree;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang =
      std::make_shared<zorel::lumora::LumoraPropertyManager>();
  gv::GameRoot game_;

  // The farm children are the location document's storage levels; products are "<products>"
  // property children.
  PanelWorld(const std::string& location, const std::string& farm_children, const std::string& products = "")
      : tree(products) {
    // The fonts the panels, the shop and its stat panel ask for.
    for (const char* id : {"root/tooltip/font", "root/button_styles/menu_small/font", "root/button_styles/shop/font",
                           "root/button_styles/normal/font", "root/button_styles/quest_small/font",
                           "root/button_styles/normal_small/font", "root/button_styles/menu/font", "root/font/stat_control_2", "root/time/font", "default",
                           "default_text"})
      skin.resources.add_font(id);
    zorel::lumora::set_text_file(skin.world.write("texts.xml", panel_texts()));
    zorel::lumora::release_skin();
    zorel::lumora::create_skin(&skin.resources);
    const std::string path = tree.folder / "lang.xml";
    coretest::write_file(path, std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>") +
                                   panel_properties() + "</root>\n");
    EXPECT_TRUE(lang->load(path));
    tree.registry.add(zorel::lumora::lang_property_manager_id, lang);
    farmtest::write_location(location, "time=\"60\"", farm_children);
    game_.set_location(location);
  }
  gv::Game& game() { return game_; }
  gv::Farm& farm() { return *game_.get_current_farm(); }

  std::shared_ptr<gv::Product> add_product(const std::string& name) {
    auto p = std::make_shared<gv::Product>();
    p->set_name(name);
    game_.add_item(p);
    return p;
  }
};

}  // namespace shoptest
