// Bouquets on the game's own data: orders of the first farm priced and saved, flowers moved
// between the table and the orders by hand and automatically, orders sold for the amount
// their label shows, the first-bouquet tutorial and the automatic-bouquet indicator.
#include <cstdlib>
#include <sstream>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/gui/Tooltip.h"
#include "game/state/DifficultParams.h"
#include "game/hud/AutoBouquetLevelControl.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Product.h"
#include "game/progress/TutorialManager.h"
#include "game/state/GameServices.h"
#include "game/state/SavedClasses.h"
#include "game/session/User.h"
#include "game/towns/BouquetItems.h"
#include "game/road/BouquetsScreen.h"
#include "game/road/BouquetsScreenInput.h"
#include "game/farm/FarmBouquets.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "tests/game/hud/DayScreenKit.h"
#include "tests/game/hud/HudTestKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

// The day's services, with the products of the game's configuration made by name.
struct ProductServices : daytest::DayServices {
  static bool is_product(const std::string& name) { return name.rfind("p_", 0) == 0; }
  bool has_item(gv::Game& game, const std::string& name) override {
    return is_product(name) || DayServices::has_item(game, name);
  }
  std::shared_ptr<gv::InventoryItem> create_item(gv::Game& game, const std::string& name) override {
    if (!is_product(name)) return DayServices::create_item(game, name);
    auto product = std::make_shared<gv::Product>();
    product->set_name(name);
    return product;
  }
};

struct Bouquets : daytest::DayWorld {
  ProductServices products;  // installed over the day's own
  std::unique_ptr<gv::BouquetsScreen> screen;

  void SetUp() override {
    DayWorld::SetUp();
    gv::register_saved_classes();
  }
  void TearDown() override {
    if (screen) {
      system().pop_all_screens();
      frame();
      screen.reset();
    }
    DayWorld::TearDown();
  }

  gv::InventoryManager& inventory() { return gv::GameServices::get().farm_inventory(*farm); }
  std::shared_ptr<gv::Product> product(const std::string& name) {
    return std::dynamic_pointer_cast<gv::Product>(gv::GameServices::get().create_item(*game, name));
  }
  int held(const std::string& name) { return inventory().count(*product(name)); }
  void give(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) game->add_item(product(name));
  }
  std::shared_ptr<gv::User> user() { return session->get_user(); }
  void open() {
    screen = std::make_unique<gv::BouquetsScreen>(session.get());
    system().push_modal_screen(screen.get());
    frame();
  }
  // The first loose flower of that product on the table.
  std::shared_ptr<gv::BouquetItem> loose(const std::string& name) {
    for (const auto& flower : screen->area().flowers()) {
      auto item = std::dynamic_pointer_cast<gv::ProductBouquetItem>(flower);
      if (item && std::string(item->product()->name()) == name) return flower;
    }
    return nullptr;
  }
  // Frames as the program makes them: the screens' step, the widgets and a drawing.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      app.mWidgetManager->UpdateFrame();
      Nimb::Graphics g(window.get());
      app.mWidgetManager->DrawWidgetsTo(&g);
    }
  }
  std::unique_ptr<Nimb::MemoryImage> window = hudtest::solid(800, 600, 0xFF000000);
  void send(zorel::lumora::events::Event& event) { screen->input().process_event(event); }
  void press(const Point2I& at) {
    input.set_cursor_position(at);
    zorel::lumora::SelectPressEvent event(input);
    send(event);
  }
  void move(const Point2I& at) {
    input.set_cursor_position(at);
    zorel::lumora::PositionEvent event(input, Point2I(0, 0));
    send(event);
  }
  void release(const Point2I& at) {
    input.set_cursor_position(at);
    zorel::lumora::SelectReleaseEvent event(input);
    send(event);
  }
  // Drags a flower from where it lies to a point and lets it go there.
  void drag(const Point2I& from, const Point2I& to) {
    press(from);
    move(to);
    release(to);
  }
};

// The first four orders of "location_1" come from its first four fixed sets: 3, 4, 3 and 5
// daisies selling for 3 each, with the common factor 1.3 and the size factors 1, 1.1, 1.2.
// The counter's two backgrounds (a whole window each, one for the crystal location) belong to
// the manifest group of the screen's own skin path, which the screen loads when it is made and
// releases when it goes: they are not kept with the game's pictures for the whole game.
TEST_F(Bouquets, TheBackgroundsComeAndGoWithTheScreensOwnGroup) {
  open();
  Nimb::ResourceManager* resources = zorel::lumora::skin()->resource_manager();
  const std::string group = screen->skin_path();
  ASSERT_EQ(group, "root/bouquets_screen");
  for (const char* id : {"root/bouquets_screen/background", "root/bouquets_screen_loc5/background"}) {
    ASSERT_EQ(resources->GetImageMap().count(id), 1u) << id;
    EXPECT_EQ(resources->GetImageMap().at(id)->mResGroup, group) << id;
  }
  EXPECT_EQ(resources->CountImages(group), 2);
  ASSERT_TRUE(resources->LoadResources(group)) << resources->GetErrorText();
  for (const char* id : {"root/bouquets_screen/background", "root/bouquets_screen_loc5/background"}) {
    Nimb::SharedImageRef image = resources->GetImage(id);
    ASSERT_NE(image.GetImage(), nullptr) << id;
    EXPECT_EQ(image.GetImage()->GetWidth(), 800);
    EXPECT_EQ(image.GetImage()->GetHeight(), 600);
  }
  resources->DeleteResources(group);
  for (const char* id : {"root/bouquets_screen/background", "root/bouquets_screen_loc5/background"})
    EXPECT_EQ(resources->GetImage(id).GetImage(), nullptr) << id;
}

TEST_F(Bouquets, TheFirstOrdersArePricedFromTheirSizeAndTheCommonFactor) {
  ASSERT_GE(farm->bouquets_count(), 4);
  struct Case {
    int order, flowers, price;
    bool wrapped;
  };
  const Case cases[] = {
      {0, 3, 12, false},  // 1.3 x 9 x 1 + 0.5 = 12.2
      {1, 4, 17, true},   // 1.3 x 12 x 1.1 + 0.5 = 17.66
      {2, 3, 12, false},
      {3, 5, 23, true},  // 1.3 x 15 x 1.2 + 0.5 = 23.9
  };
  for (const Case& c : cases) {
    const gv::FarmBouquets& order = farm->bouquet(c.order);
    EXPECT_EQ(order.item_count(), c.flowers) << c.order;
    EXPECT_EQ(order.price(), c.price) << c.order;
    EXPECT_EQ(order.wrapper_image() != nullptr, c.wrapped) << c.order;
  }
}

TEST_F(Bouquets, SlotsPastTheEndAreEmptyAndIgnored) {
  gv::FarmBouquets order;
  EXPECT_TRUE(order.is_complete());  // no slots at all
  auto daisy = std::make_shared<gv::ProductBouquetItem>(product("p_romashka_1"));
  order.add_item(std::make_shared<gv::ProductBouquetItem>(product("p_romashka_1")));
  order.set_slot(daisy, 1);  // equal to the size
  EXPECT_EQ(order.placed(1), nullptr);
  EXPECT_FALSE(order.is_complete());
  order.set_slot(daisy, 0);
  EXPECT_TRUE(order.is_complete());
  order.clear_item(1);
  EXPECT_EQ(order.placed(0), daisy);
  order.clear_item(0);
  EXPECT_FALSE(order.is_complete());
}

TEST_F(Bouquets, FlowersOfOneProductNameAreOfOneKind) {
  gv::ProductBouquetItem a(product("p_romashka_1")), b(product("p_romashka_1")), c(product("p_carrot_1"));
  gv::ProductBouquetItem empty;
  EXPECT_TRUE(a.same_kind(b));
  EXPECT_FALSE(a.same_kind(c));
  EXPECT_FALSE(a.same_kind(empty));
  EXPECT_FALSE(empty.same_kind(a));
}

std::string written(const gv::FarmBouquets& order) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  order.write(out);
  return buffer.str();
}

bool read_back(gv::FarmBouquets& order, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  order.read(in);
  return !in.failed();
}

TEST_F(Bouquets, AnOrderKeepsItsFilledSlotsAndTakesTodaysPriceWhenRead) {
  gv::FarmBouquets order = farm->bouquet(0);
  auto placed = std::make_shared<gv::ProductBouquetItem>(product("p_romashka_1"));
  order.set_slot(placed, 1);
  order.set_position(Point2I(60, 130));
  const std::string bytes = written(order);
  // The version leads the record.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4));

  gv::FarmBouquets back;
  ASSERT_TRUE(read_back(back, bytes));
  ASSERT_EQ(back.item_count(), 3);
  EXPECT_EQ(back.placed(0), nullptr);
  auto flower = std::dynamic_pointer_cast<gv::ProductBouquetItem>(back.placed(1));
  ASSERT_NE(flower, nullptr);
  EXPECT_STREQ(flower->product()->name(), "p_romashka_1");
  EXPECT_EQ(back.position(), Point2I(60, 130));
  EXPECT_EQ(back.price(), 12);
  // The second point of an order of three, from the screen's layout.
  EXPECT_EQ(back.slot_position(1), Point2I(60 + 45, 130 + 32));
}

TEST_F(Bouquets, ARecordOfTheFirstFormIsReadWithEmptySlotsAndTodaysPrice) {
  // Version 0: x, y, a stale price of 999, then the wanted products, written here by hand.
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  zorel::io::write_int32(out, 0);
  zorel::io::write_int32(out, 7);
  zorel::io::write_int32(out, 9);
  zorel::io::write_int32(out, 999);
  zorel::io::write_int32(out, -2);  // the long form of a count
  zorel::io::write_int32(out, 3);
  for (int i = 0; i < 3; ++i) zorel::io::write_ref(out, product("p_romashka_1"));
  gv::FarmBouquets order;
  ASSERT_TRUE(read_back(order, buffer.str()));
  ASSERT_EQ(order.item_count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(order.placed(i), nullptr);
  EXPECT_EQ(order.position(), Point2I(7, 9));
  EXPECT_EQ(order.price(), 12);
}

TEST_F(Bouquets, ANewerOrderVersionIsRefused) {
  std::string bytes = written(farm->bouquet(0));
  bytes[0] = 2;
  gv::FarmBouquets order;
  EXPECT_FALSE(read_back(order, bytes));
}

// Composing by hand with the tutorial done: three daisies dragged onto the first order's
// outlines complete it, and the sale pays what its label showed.
TEST_F(Bouquets, AnOrderComposedByHandIsSoldForItsShownPrice) {
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 3);
  open();
  play(2);  // the labels are made at the first drawing
  gv::FarmBouquets* order = &farm->bouquet(0);
  zorel::lumora::StringSpot* label = screen->price_label(order);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), L"12");
  const int money = game->get_money();
  for (int slot = 0; slot < 3; ++slot) {
    std::shared_ptr<gv::BouquetItem> daisy = loose("p_romashka_1");
    ASSERT_NE(daisy, nullptr) << slot;
    drag(daisy->position(), order->slot_position(slot));
    if (slot < 2) {
      EXPECT_EQ(order->placed(slot), daisy) << slot;
      EXPECT_EQ(held("p_romashka_1"), 2 - slot) << "a placed flower leaves the inventory";
    }
  }
  EXPECT_EQ(game->get_money(), money + 12);
  EXPECT_EQ(held("p_romashka_1"), 0);
  EXPECT_EQ(farm->auto_bouquet_level().points(), 3);
  // The sold order was replaced in place by the next set.
  EXPECT_EQ(order->placed(0), nullptr);
}

// Fault mended: the label shows what the sale pays, the difficulty's factor included. On the
// demanding difficulty (sell factor 0.9) the first order pays 0.9 x 12 + 0.5 = 11.3, so 11.
TEST_F(Bouquets, OnTheDemandingDifficultyTheLabelShowsTheReducedPayment) {
  gv::DifficultParams difficulty;  // from the game's configuration
  gv::DifficultParams::make_current(&difficulty);
  difficulty.set_difficulty(1);
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 3);
  open();
  play(2);
  gv::FarmBouquets* order = &farm->bouquet(0);
  ASSERT_NE(screen->price_label(order), nullptr);
  EXPECT_EQ(screen->price_label(order)->text(), L"11");
  const int money = game->get_money();
  for (int slot = 0; slot < 3; ++slot) drag(loose("p_romashka_1")->position(), order->slot_position(slot));
  EXPECT_EQ(game->get_money(), money + 11);
  gv::DifficultParams::make_current(nullptr);
}

TEST_F(Bouquets, AFlowerTakenBackOntoTheTableReturnsToTheInventory) {
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 3);
  open();
  gv::FarmBouquets* order = &farm->bouquet(0);
  std::shared_ptr<gv::BouquetItem> daisy = loose("p_romashka_1");
  drag(daisy->position(), order->slot_position(0));
  ASSERT_EQ(order->placed(0), daisy);
  EXPECT_EQ(held("p_romashka_1"), 2);
  // Out of the slot and off the table: it stays in its slot.
  drag(order->slot_position(0), Point2I(100, 100));
  EXPECT_EQ(order->placed(0), daisy);
  EXPECT_EQ(daisy->position(), order->slot_position(0));
  // Onto the table: it leaves the order, its product comes back and remembers the point.
  drag(order->slot_position(0), Point2I(400, 400));
  EXPECT_EQ(order->placed(0), nullptr);
  EXPECT_EQ(held("p_romashka_1"), 3);
  auto item = std::dynamic_pointer_cast<gv::ProductBouquetItem>(daisy);
  EXPECT_EQ(item->product()->bouquet_position(), Point2I(400, 400));
  // A table flower let go off the table jumps back to where it was taken.
  drag(Point2I(400, 400), Point2I(700, 100));
  EXPECT_EQ(daisy->position(), Point2I(400, 400));
}

TEST_F(Bouquets, TheTableEdgesBelongToTheTableOnTheirTopLeftSideOnly) {
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 1);
  open();
  std::shared_ptr<gv::BouquetItem> daisy = loose("p_romashka_1");
  struct Case {
    Point2I to;
    bool stays;
  };
  // The table: x 334 to 599, y 298 to 481.
  const Case cases[] = {{{334, 298}, true}, {{333, 300}, false}, {{599, 481}, true},
                        {{600, 300}, false}, {{400, 482}, false}, {{400, 297}, false}};
  for (const Case& c : cases) {
    const Point2I from = daisy->position();
    drag(from, c.to);
    EXPECT_EQ(daisy->position(), c.stays ? c.to : from) << c.to.x() << "," << c.to.y();
  }
}

// Late in a game the table holds a hundred and more flowers, spread to its edges. Each one's
// picture lies whole on the table's top, which both backgrounds draw from x 318 to 617 and
// y 282 to 499, and the caption "Your table" stands above that top, where no flower covers it.
TEST_F(Bouquets, AFullTableKeepsEveryFlowerOnItsTopAndClearOfItsCaption) {
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  for (const char* name : {"p_romashka_1", "p_carrot_1", "p_tulip_1", "p_hyacinth_3"}) give(name, 40);
  open();
  ASSERT_EQ(screen->area().flowers().size(), 160u);
  const int top = 282, bottom = 499, left = 318, right = 617;
  for (const auto& flower : screen->area().flowers()) {
    Nimb::Image* picture = flower->image();
    ASSERT_NE(picture, nullptr);
    const Point2I at = flower->position();
    const int half_w = picture->GetWidth() / 2, half_h = picture->GetHeight() / 2;
    EXPECT_GE(at.x() - half_w, left) << at.x() << "," << at.y();
    EXPECT_LE(at.x() + half_w, right + 1) << at.x() << "," << at.y();
    EXPECT_GE(at.y() - half_h, top) << at.x() << "," << at.y();
    EXPECT_LE(at.y() + half_h, bottom + 1) << at.x() << "," << at.y();
  }
  zorel::lumora::Skin* skin = zorel::lumora::skin();
  ASSERT_NE(skin, nullptr);
  const std::string caption = "root/bouquets_screen/own_basket_caption";
  EXPECT_LE(skin->position(caption).y() + skin->dimensions(caption).height(), top);
}

TEST_F(Bouquets, AHeldFlowerShrinksToItsSizeOverTheLastThirtyPixelsToItsSlot) {
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 1);
  open();
  gv::BouquetItems& area = screen->area();
  std::shared_ptr<gv::BouquetItem> daisy = loose("p_romashka_1");
  press(daisy->position());
  EXPECT_FLOAT_EQ(daisy->scale(), 1.25f);
  const Point2I slot = farm->bouquet(0).slot_position(0);
  area.set_target(farm->bouquet(0).item(0).get(), slot);
  struct Case {
    int dx;
    float scale;
  };
  const Case cases[] = {{100, 1.25f}, {30, 1.25f}, {29, 1.0f + 0.25f * 29 / 30}, {15, 1.125f}};
  for (const Case& c : cases) {
    area.move_to(Point2I(slot.x() + c.dx, slot.y()));
    EXPECT_FLOAT_EQ(daisy->scale(), c.scale) << c.dx;
  }
  release(Point2I(slot.x() + 15, slot.y()));
  EXPECT_EQ(area.drop(), nullptr);  // nothing held any more
}

// Automatic filling: level 1 fills the pressed empty slot, level 2 the whole order, one
// flower a quarter of a second; a sale by flying flowers needs no tutorial flag.
TEST_F(Bouquets, TheAutomaticLevelsFillSlotsByThemselves) {
  user()->set_flag("bouquets");
  give("p_romashka_1", 3);
  open();
  gv::FarmBouquets* order = &farm->bouquet(0);
  gv::BouquetsScreen::InputHandler& handler = screen->input();

  press(Point2I(order->slot_position(0).x() - 10, order->slot_position(0).y()));  // level 0
  EXPECT_TRUE(handler.flights().empty());

  farm->auto_bouquet_level().add_points(30);
  ASSERT_EQ(farm->auto_bouquet_level().level(), 1);
  press(Point2I(order->slot_position(0).x() - 25, order->slot_position(0).y()));  // at 25: too far
  EXPECT_TRUE(handler.flights().empty());
  press(Point2I(order->slot_position(0).x() - 24, order->slot_position(0).y()));
  ASSERT_EQ(handler.flights().size(), 1u);
  handler.update(0.125f);
  EXPECT_EQ(order->placed(0), nullptr);  // half way
  handler.update(0.125f);
  EXPECT_NE(order->placed(0), nullptr);
  EXPECT_TRUE(handler.flights().empty());
  // Beside a filled slot, past its flower's pick radius of 18 and within 25: at level 1 nothing.
  const Point2I beside(order->slot_position(0).x() - 20, order->slot_position(0).y());
  press(beside);
  EXPECT_TRUE(handler.flights().empty());

  farm->auto_bouquet_level().add_points(60);  // the second level takes 60 more
  ASSERT_EQ(farm->auto_bouquet_level().level(), 2);
  const int money = game->get_money();
  press(beside);  // at level 2 the rest of the order fills
  ASSERT_EQ(handler.flights().size(), 1u);
  handler.update(0.25f);
  handler.update(0.25f);
  EXPECT_TRUE(handler.flights().empty());
  EXPECT_EQ(game->get_money(), money + 12);
  EXPECT_EQ(held("p_romashka_1"), 0);
}

// The first bouquet on the first farm: the daisies are topped up to four, only the pointed
// daisy can be picked and only the pointed slot takes it; the finished order waits for the
// tutorial's last note and is sold when the screen is back on top.
TEST_F(Bouquets, TheFirstBouquetTutorialLeadsSlotBySlot) {
  game->get_tutorial_manager().set_enabled(true);
  give("p_carrot_1", 1);
  give("p_romashka_1", 1);
  open();
  EXPECT_EQ(held("p_romashka_1"), 4);
  EXPECT_EQ(screen->tutorial_order(), 0);
  EXPECT_EQ(screen->tutorial_slot(), 0);
  ASSERT_NE(screen->area().tutorial_flower(), nullptr);
  // The carrot cannot be picked up.
  std::shared_ptr<gv::BouquetItem> carrot = loose("p_carrot_1");
  press(carrot->position());
  EXPECT_EQ(screen->area().dragged(), nullptr);
  release(carrot->position());

  gv::FarmBouquets* order = &farm->bouquet(0);
  // The pointed daisy held over the third slot does not snap there.
  gv::BouquetItem* pointed = screen->area().tutorial_flower();
  press(pointed->position());
  ASSERT_EQ(screen->area().dragged().get(), pointed);
  move(order->slot_position(2));
  EXPECT_FALSE(screen->area().is_snapped());
  move(order->slot_position(0));
  EXPECT_TRUE(screen->area().is_snapped());
  release(order->slot_position(0));
  EXPECT_EQ(screen->tutorial_slot(), 1);

  const int money = game->get_money();
  for (int slot = 1; slot < 3; ++slot) {
    gv::BouquetItem* next = screen->area().tutorial_flower();
    ASSERT_NE(next, nullptr) << slot;
    drag(next->position(), order->slot_position(slot));
  }
  EXPECT_TRUE(user()->has_flag("bouquets"));
  EXPECT_EQ(screen->tutorial_slot(), -1);
  EXPECT_EQ(screen->area().tutorial_flower(), nullptr);
  EXPECT_EQ(screen->pending_order(), order);
  EXPECT_EQ(game->get_money(), money);  // not yet
  screen->on_enable();
  EXPECT_EQ(game->get_money(), money + 12);
  EXPECT_EQ(screen->pending_order(), nullptr);
}

TEST_F(Bouquets, WithTutorialsOffNoTutorialRuns) {
  game->get_tutorial_manager().set_enabled(false);
  open();
  EXPECT_TRUE(user()->has_flag("bouquets"));
  EXPECT_TRUE(user()->has_flag("full_bouquet"));
  EXPECT_EQ(screen->tutorial_slot(), -1);
  EXPECT_EQ(held("p_romashka_1"), 0);  // nothing topped up
}

TEST_F(Bouquets, TheIndicatorTooltipNamesTheLevelAndTheFlowersMissing) {
  struct Case {
    int level, missing;
    std::wstring text;
  };
  const Case cases[] = {
      {0, 1, L"Bouquet skill: beginner. One more flower in a sold bouquet to improve."},
      {0, 3, L"Bouquet skill: beginner. 3 more flowers in sold bouquets to improve."},
      {1, 4, L"Bouquet skill: click an empty outline to fill it. 4 more flowers in sold bouquets to improve."},
      {1, 5, L"Bouquet skill: click an empty outline to fill it. 5 flowers in sold bouquets to improve."},
      {1, 7, L"Bouquet skill: click an empty outline to fill it. 7 flowers in sold bouquets to improve."},
      {2, 0, L"Bouquet skill: master -- one click fills a whole order."},
  };
  for (const Case& c : cases) EXPECT_EQ(gv::auto_bouquet_tooltip_text(c.level, c.missing), c.text) << c.missing;
  // The farm's own control at the last level has no count.
  farm->auto_bouquet_level().add_points(90);
  gv::AutoBouquetLevelControl control(&farm->auto_bouquet_level());
  EXPECT_EQ(control.tooltip_text(), L"Bouquet skill: master -- one click fills a whole order.");
  // The tag stands above the counter (the screen system centres an anchored tag above its
  // control), so it never hides the counter it describes, after every sale's refresh too.
  for (int sale = 0; sale < 2; ++sale) {
    ASSERT_NE(control.tooltip(), nullptr);
    EXPECT_EQ(control.tooltip()->anchor(), &control) << sale;
    control.refresh();
  }
}

// A picture of the screen halfway through a bouquet, written where GV_PICTURES names.
TEST_F(Bouquets, AScreenMidCompositionForLookingAt) {
  const char* where = std::getenv("GV_PICTURES");
  if (where == nullptr) GTEST_SKIP() << "GV_PICTURES not set";
  user()->set_flag("bouquets");
  user()->set_flag("full_bouquet");
  give("p_romashka_1", 6);
  give("p_carrot_1", 2);
  give("p_tulip_1", 1);
  open();
  play(20);
  gv::FarmBouquets* order = &farm->bouquet(1);
  for (int slot = 0; slot < 2; ++slot) drag(loose("p_romashka_1")->position(), order->slot_position(slot));
  const Point2I target = order->slot_position(2);
  press(loose("p_romashka_1")->position());
  move(Point2I(target.x() + 40, target.y() + 50));
  play(3);
  Nimb::ImageLib::Image out(800, 600);
  std::copy(window->GetBits(), window->GetBits() + 800 * 600, out.GetBits());
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(std::string(where) + "/bouquets_mid_composition.png", &out));
}

// A wanted flower with a 4 x 4 white picture of its own.
class WhiteFlower : public gv::BouquetItem {
 public:
  WhiteFlower() : image_(hudtest::solid(4, 4, 0xFFFFFFFF)) {}
  Nimb::Image* image() override { return image_.get(); }
  Nimb::Image* shadow_image() override { return nullptr; }
  Nimb::Image* bouquet_image() override { return nullptr; }
  int radius() override { return 25; }
  bool same_kind(const gv::BouquetItem&) const override { return false; }
  int price() override { return 0; }
  void mark_removed() override {}
  void use_in_bouquet() override {}
  void return_to_inventory(gv::Game&) override {}

 private:
  std::unique_ptr<Nimb::MemoryImage> image_;
};

// The wanted flowers are faint outlines: white at alpha 150 over black gives grey 150,
// centred on the flower's point; a point that would start left of the picture starts at 0.
// Three flowers show no wrapper, four show it.
TEST_F(Bouquets, AnOrderDrawsFaintOutlinesAndAWrapperFromFourFlowers) {
  for (int n : {3, 4}) {
    gv::FarmBouquets order;
    for (int i = 0; i < n; ++i) order.add_item(std::make_shared<WhiteFlower>());
    order.recompute();
    // The first point of an order of three is (20, 44), of four (18, 48).
    order.set_position(Point2I(-19, 10));
    auto canvas = hudtest::solid(200, 200, 0xFF000000);
    Nimb::Graphics g(canvas.get());
    order.draw(&g);
    const Point2I first = order.slot_position(0);  // x 1 or -1: the 4-pixel picture starts at -1 or -3
    EXPECT_EQ(first, n == 3 ? Point2I(1, 54) : Point2I(-1, 58));
    // The picture's first column lands on x 0, 4 pixels wide from there (over black, for three;
    // four draw the wrapper behind).
    if (n == 3) {
      EXPECT_TRUE(hudtest::near(hudtest::pixel(*canvas, 0, first.y()), 0xFF969696)) << n;
      EXPECT_TRUE(hudtest::near(hudtest::pixel(*canvas, 3, first.y()), 0xFF969696)) << n;
      EXPECT_TRUE(hudtest::near(hudtest::pixel(*canvas, 4, first.y()), 0xFF000000)) << n;
    }
    // The wrapper (110 x 120 at offset -12, -14): its paper 55, 20 into the picture, for four only.
    const Point2I wrap(order.position().x() - 12 + 55, order.position().y() - 14 + 20);
    EXPECT_EQ(hudtest::pixel(*canvas, wrap.x(), wrap.y()) != 0xFF000000, n == 4) << n;
  }
}

}  // namespace
