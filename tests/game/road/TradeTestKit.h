#pragma once
// A running game in a town with traders, headless: the road's world, goods of a test kind
// the game's item creator makes (prices, a tool of which one is enough, a storage that fills,
// a level item, a good that waits for a mark), the location's traders, the prices' difficulty
// factors, and a skin whose tables place the rows and the money.
#include <map>
#include <memory>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "game/state/DifficultParams.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemIcon.h"
#include "game/farm/ItemCreator.h"
#include "game/state/GameServices.h"
#include "game/towns/Town.h"
#include "tests/game/road/RoadTestKit.h"

namespace tradetest {

namespace gv = zorel::green_vale;

class Good : public gv::InventoryItem {
 public:
  Good(std::string name, std::string kind, int buy, int sell)
      : name_(std::move(name)), kind_(std::move(kind)), buy_(buy), sell_(sell) {}
  void write(zorel::io::OStream& out) const override { InventoryItem::write(out); }
  void read(zorel::io::IStream& in) override { InventoryItem::read(in); }
  int buy_price() const override { return buy_; }
  int sell_price() const override { return sell_; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<zorel::lumora::AnimationSpot> create_icon() const override {
    return icon ? gv::make_item_icon("root/shop_items/" + name_) : nullptr;
  }
  std::shared_ptr<gv::InventoryItem> clone() const override { return std::make_shared<Good>(*this); }
  const char* use_kind() const override { return use.empty() ? nullptr : use.c_str(); }
  bool in_farm_inventory() const override { return kind_ == "product"; }
  bool is_storage_full(gv::Game& game) const override {
    return capacity >= 0 && game.get_inventory_for(*this).count(*this) >= capacity;
  }
  bool is_available(gv::Game& game) const override { return needs_mark.empty() || game.has_mark(needs_mark); }
  bool counts_as_level() const override { return level; }

  std::string use;         // a tool: one is enough
  std::string needs_mark;  // offered only once the game has it
  int capacity = -1;       // the storage is full at this many held
  bool level = false;
  bool icon = false;       // the game's shop picture of its name

 private:
  std::string name_, kind_;
  int buy_, sell_;
};

class TradeServices : public questtest::TownServices {
 public:
  gv::ItemCreator creator;
  const gv::ItemCreator* item_creator(gv::Game&) override { return &creator; }
};

// The smith deals in tools and weapons, the grocer in products.
constexpr char location_traders[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<farm>"
    "<traders smith=\"tool; weapon\" grocer=\"product; tool\"/>"
    "<old_shop><tool buy=\"lantern; crate; bell\" sell=\"crate\"/><weapon buy=\"hoe\" sell=\"hoe\"/>"
    "<product buy=\"seeds\" sell=\"daisy; rose\"/></old_shop></farm>\n";

// Rows stack from (100, 60); each row: picture, name, count, price, buttons.
constexpr char trade_skin[] =
    "<root><shop_screens>"
    "<table position=\"100; 60\"><r><c cn=\"item_1\"/></r><r><c cn=\"item_2\"/></r><r><c cn=\"item_3\"/></r>"
    "<r><c cn=\"item_4\"/></r><r><c cn=\"money\" padding_top=\"10\"/></r></table>"
    "<buy_shop_screen><item_table><r><c cn=\"item_image\"/><c cn=\"item_name\"/><c cn=\"item_count\"/>"
    "<c cn=\"item_price\"/><c cn=\"action_1\"/></r></item_table></buy_shop_screen>"
    "<sell_shop_screen><item_table><r><c cn=\"item_image\"/><c cn=\"item_name\"/><c cn=\"item_count\"/>"
    "<c cn=\"item_price\"/><c cn=\"action_1\"/><c cn=\"action_2\"/></r></item_table></sell_shop_screen>"
    "</shop_screens>"
    "<market><sell align=\"center\"/><leave align=\"right\"/></market></root>";

constexpr char trade_texts[] =
    "<root><delimiter text=\",\"/>"
    "<shop_item money=\"Gold: %money%\" price=\"%price% g\" count=\"x%count%\" level=\"level %level%\""
    " max_count=\"full (%count%)\"/>"
    "<item_names crate=\"Crate\" lantern=\"Lantern\" bell=\"Bell\" hoe=\"Hoe\" seeds=\"Seeds\" daisy=\"Daisy\""
    " rose=\"Rose\"/>"
    "<button><shop><buy label=\"Buy\"/><sell label=\"Sell\"/><sell_all label=\"Sell all\"/></shop></button>"
    "<market><buy><text label=\"Buy goods\"/></buy><sell><text label=\"Sell goods\"/></sell></market></root>";

struct TradeWorld : roadtest::RoadWorld {
  TradeServices trade_services;  // made after the road's services: the game uses these
  std::unique_ptr<gv::DifficultParams> difficulty;

  void SetUp() override {
    RoadWorld::SetUp();
    if (HasFatalFailure()) return;
    hudtest::set_property(*tree.common, "root/difficult/dif_1_hardcore", "buy_price", "1.25");
    hudtest::set_property(*tree.common, "root/difficult/dif_1_hardcore", "sell_price", "0.9");
    difficulty = std::make_unique<gv::DifficultParams>();
    gv::DifficultParams::make_current(difficulty.get());
    coretest::write_file("xml/locations/location_1.xml", location_traders);
    zorel::lumora::set_skin_file(write_skin("trade_skin.xml", trade_skin));
    zorel::lumora::set_text_file(write_skin("trade_en.xml", trade_texts));
    for (const char* font : {"root/button/shop/font", "root/button/normal/font"}) resources.add_font(font);
    zorel::lumora::create_skin(&resources);
    Good crate("crate", "tool", 100, 40), lantern("lantern", "tool", 40, 10), bell("bell", "tool", 60, 20),
        hoe("hoe", "weapon", 7, 3);
    crate.capacity = 2;
    lantern.needs_mark = "night_market";
    bell.level = true;
    hoe.use = "hoe";
    for (const Good& good : {crate, lantern, bell, hoe, Good("seeds", "product", 1000, 1),
                             Good("daisy", "product", 20, 10), Good("rose", "product", 60, 30)})
      trade_services.creator.register_prototype(good);
    game->set_location("location_1");
  }
  void TearDown() override {
    difficulty.reset();
    RoadWorld::TearDown();
  }

  void give(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) game->add_item(trade_services.creator.create_item(name));
  }
  int held(const std::string& name) {
    auto item = trade_services.creator.create_item(name);
    return game->get_inventory_for(*item).count(*item);
  }
  gv::Trader& trader(const std::string& name) { return game->get_town("location_1")->get_trader(name); }
  void hardcore() { game->set_difficulty(1); }

  // Visible, as its show effect's first drawing makes it, and the size its background picture
  // gives it in the game (a control takes clicks only inside its parents).
  static void shown(zorel::lumora::BasicScreen& screen) {
    screen.control()->set_visible(true);
    screen.control()->set_dimensions(zorel::math::Dimensions2I(800, 600));
  }
  // Draws the screen (the money text is made while drawing) on a white 800 x 600 picture.
  std::unique_ptr<Nimb::MemoryImage> draw(zorel::lumora::BasicScreen& screen) {
    auto window = hudtest::solid(800, 600, 0xFFFFFFFF);
    Nimb::Graphics g(window.get());
    screen.control()->set_visible(true);
    screen.control()->draw_to(&g, 0, 0);
    return window;
  }
};

// A press and a release at the button's centre, as the pointer gives them.
inline void click(zorel::lumora::BasicButton& button) {
  zorel::lumora::Input input;
  const zorel::math::Point2I centre =
      button.absolute_position() +
      zorel::math::Point2I(button.dimensions().width() / 2, button.dimensions().height() / 2);
  input.set_cursor_position(centre);
  zorel::lumora::PositionEvent move(input, zorel::math::Point2I(0, 0));
  button.process_event(move);
  zorel::lumora::SelectPressEvent press(input);
  button.process_event(press);
  zorel::lumora::SelectReleaseEvent release(input);
  button.process_event(release);
}

}  // namespace tradetest
