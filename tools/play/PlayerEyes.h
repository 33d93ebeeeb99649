#pragma once
// What the scripted player sees, and nothing more: the screen on top of the stack, the
// controls it shows (where they stand, whether they take a click), and the figures the HUD
// shows. It only reads; the player acts through window messages alone.
#include <map>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/quests/QuestManager.h"
#include "tools/play/PictureFigures.h"
#include "tools/play/SaleChoice.h"

namespace zorel {
namespace screens {
class Screen;
}
namespace green_vale {
class App;
class GameSession;
}  // namespace green_vale
}  // namespace zorel

namespace play {

namespace gv = zorel::green_vale;

struct SeenControl {
  std::string path;  // the control's property path, "root/.../name"
  int x = 0, y = 0, width = 0, height = 0;  // in the window
  bool enabled = false;
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
};

struct SeenFigures {
  bool in_game = false;
  int day = 0;
  int money = 0;
  int experience = 0;
  int level = 0;
  int medals = 0;  // gained so far in this game
};

// Something on the field worth a click, where the player sees it.
struct FieldTarget {
  // pail: the well's pail with water ready and room in the barrels; power_up: a power-up
  // (the owl too) glowing, which takes a click now.
  enum Kind { pest, product, thirsty, prize, quest_item, pail, power_up };
  Kind kind = pest;
  int x = 0, y = 0;
};

struct FieldView {
  bool on_field = false;  // a farm day is being played
  int seconds_left = 0;   // of the day, as the dial shows it
  std::vector<FieldTarget> targets;  // pests first, then what the cursor offers to take
};

struct WindowPoint {
  int x = 0, y = 0;
};

// One kind of product in the bouquets screen's list: how many are held, and its buttons.
struct ProductOffer {
  std::string product;
  int held = 0;
  SeenControl sell, sell_all;  // zero-sized when not shown
};

class PlayerEyes {
 public:
  PlayerEyes(gv::GameSession& session, gv::App& app) : session_(session), app_(app) {}

  // The top screen's name (its skin path where it has no name); empty with no screen.
  std::string screen() const;
  // The visible controls of the top screen, back to front.
  std::vector<SeenControl> controls() const;
  // The frontmost visible, enabled control whose path ends with `name`; null if none.
  bool find(const std::string& name, SeenControl& out) const;
  SeenFigures figures() const;
  // The field of the current farm: where the pests crawl, and the points over the plants at
  // which the pointer offers to gather or to water (found as the cursor shows them).
  FieldView field() const;
  // On the map: the towns that take a click, in the map's order.
  std::vector<SeenControl> map_towns() const;
  // In a town: its quest givers (`has_new`: the mark over one offering a talk), and the large
  // picture of the one chosen, which a click turns into the talk. The town keeps showing the
  // large picture of a giver whose delivery is still wanted, so what it offers decides.
  // Only a picture fully shown is seen (a fading one takes no click), and only on the figure:
  // a click on a see-through pixel of the picture's box falls through.
  struct Holder {
    std::string name;
    SeenControl where;
    WindowPoint figure;  // a point of the game's picture on the giver's figure
    bool has_new = false;
    bool can_deliver = false;  // the items of one of its deliveries are held
    bool has_story = false;    // a talk that asks for nothing (told once, then it moves on)
  };
  std::vector<Holder> town_holders() const;
  bool large_holder(Holder& out) const;
  // The town of the current farm has a delivery the player holds the items for.
  bool delivery_ready() const;
  // A giver of the current location's town has something new to say or a story to tell (a
  // finale the story opens by itself waits there).
  bool town_has_news() const;
  // Units of an item held on the current farm and in the game's own inventory.
  int held(const std::string& name) const;
  // Every item a delivery's "yes" answer asks for is held.
  bool holds_all_of(const gv::QuestManager::SubQuest& sub) const;
  // The beds of the current farm that hold a plant, and those that stand empty.
  int planted_beds() const;
  int plants_of(const std::string& plant) const;  // beds of the current farm growing this kind
  int empty_beds() const;
  // In the farm shop's plant chooser: each plant offered, a point on its picture, its price;
  // and those within the money.
  struct Seed {
    WindowPoint at;
    std::string plant;  // the plant's kind ("carrot"); its products are "p_carrot_<tier>"
    int price = 0;
    bool affordable = false;
  };
  std::vector<Seed> offered_seeds() const;
  std::vector<Seed> affordable_seeds() const;
  // The purchase panel a click on a shop object opened (a bed): its buy button, enabled only
  // when the money covers the price, and its cancel button.
  bool purchase_panel(SeenControl& buy, SeenControl& cancel) const;
  // In the farm shop: where the beds still for sale stand, faint on the field.
  std::vector<WindowPoint> beds_for_sale() const;
  // In the farm shop: each built bed that takes any plant, its middle in the window and the
  // kind it grows (empty when none). A click there opens the plant chooser for an empty bed,
  // the sale panel for a planted one.
  struct Bed {
    WindowPoint at;
    std::string plant;
  };
  std::vector<Bed> built_beds() const;
  // The sale panel a click on a planted bed opened: its sell and cancel buttons.
  bool sale_panel(SeenControl& sell, SeenControl& cancel) const;
  // Any pop-up of the farm shop is shown: a purchase or sale panel, the plant chooser, the
  // water panel.
  bool shop_panel_open() const;
  // The quests the towns of the game hold open.
  int open_quests() const;
  // Where the story stands: every open town's open quests and the steps its givers offer,
  // by name. It changes with every quest step taken.
  std::string quest_steps() const;
  // The steps the givers offer, each with what it asks for and what the player holds of it:
  // "location_1 mayor q1/deliver: p_rose_1 x8 (holds 3)".
  std::vector<std::string> waited_on() const;
  // What the open deliveries of every open town ask for, as the journal lists it: item name
  // and count, the largest ask per item.
  std::map<std::string, int> wanted_items() const;
  // The same, one entry for each delivery.
  std::vector<Counts> deliveries() const;
  // The products in the farm's crates: units of each, and what one fetches on the counter.
  void crate_stock(Counts& held, Counts& price) const;
  // The answer buttons of the talk's front page, top first (the dialog shows only the answers
  // that may be taken).
  std::vector<SeenControl> dialog_answers() const;
  // On the bouquets screen: the product list, and a flower move that fills a slot of an order
  // the loose flowers can complete without touching `keep` (flowers held for deliveries).
  std::vector<ProductOffer> products_for_sale() const;
  // `completes`: the move fills the order's last empty slot.
  bool next_bouquet_move(const std::map<std::string, int>& keep, WindowPoint& from, WindowPoint& to,
                         bool& completes) const;
  // The towns open on the map, in the order they open ("location_1" ...).
  std::vector<std::string> open_towns() const;
  bool on_bouquets() const;
  bool bouquets_back(SeenControl& out) const;
  // Centres of the first crate and the first barrel of the current farm.
  WindowPoint crate_point() const;
  WindowPoint barrel_point() const;
  // Products held in the farm's crates, and what the crates hold in all.
  int products() const;
  int crate_capacity() const;
  // Gold for the farm's next crate; 0 when no more may be had.
  int next_crate_price() const;
  // The cheapest plant the farm shop offers for an empty bed; 0 when none.
  int cheapest_seed_price() const;
  // Every plant the farm shop offers for an empty bed, and its price.
  Counts seed_prices() const;
  // One unit of water in the farm shop; 0 when the shop sells none.
  int water_price() const;
  // In the farm shop: the entries sold at one price through a button on the field (the well,
  // the power-ups), whose next level is on offer now.
  struct Offer {
    std::string kind;  // "well", "owl", "altar", "neptun", "horn", "clock"
    int price = 0;
    SeenControl button;
  };
  std::vector<Offer> shop_offers() const;
  // Gold (crystals) needed for the next bed of the farm; 0 when none is for sale.
  int next_bed_price() const;
  // Water held on the current farm and the room its barrels have.
  int water() const;
  int water_room() const;
  // The farm shown now and the town the player stands in ("location_N"; empty when none).
  std::string location() const;
  // Memory of the process at this moment: resident bytes, and the allocator's live bytes
  // where the allocator tells them (0 otherwise).
  unsigned long long resident_bytes() const;
  unsigned long long live_heap_bytes() const;
  // Where a point of the game's picture lies in the window: the picture fills the window,
  // which may be larger (full screen on a bigger desktop) than the picture.
  WindowPoint window_point(int x, int y) const;
  // And back: the point of the game's picture a window point falls on.
  WindowPoint picture_point(const WindowPoint& at) const;
  // Simulated milliseconds: the engine's updates times its fixed step.
  long long now_ms() const;
  // Frames the program has drawn so far.
  int frames_drawn() const;

 private:
  Holder offers_of(gv::QuestManager& quests, const std::string& name) const;

  gv::GameSession& session_;
  gv::App& app_;
  mutable PictureFigures figures_;  // where a giver's picture takes a click
};

}  // namespace play
