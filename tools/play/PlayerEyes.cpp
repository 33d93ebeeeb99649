/*
 * Reads the running game for a scripted player and hands back plain values: rectangles of
 * controls, points to click, counts, prices and quest demands. The queries start from the
 * session's game or from the app's top screen, and give an empty, zero or false answer when what
 * they need is not there. They read the state afresh on each call, so an answer describes only the
 * moment it was asked for; the click points of pictures are the exception and are remembered in
 * figures_. Quest questions all rest on gather_wanted, which reads item demands out of a dialog,
 * and on held, which counts what the player owns.
 */
#include "tools/play/PlayerEyes.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/farm/Farm.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/FieldControl.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/BuyWaterControl.h"
#include "game/items/DroppedItem.h"
#include "game/items/QuestItem.h"
#include "game/pests/Bug.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "game/road/GlobalMapScreen.h"
#include "game/road/QuestHolderControls.h"
#include "game/towns/Town.h"
#include "game/road/TownScreen.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestDialog.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Product.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemPrices.h"
#include "game/road/BouquetsScreen.h"
#include "game/road/BouquetsScreenInput.h"
#include "game/road/QuestDialogScreen.h"
#include "game/road/ShopScreenFarm.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopControl.h"
#include "game/shop/SellProductsControl.h"
#include "game/shop/SellShopVegetation.h"
#include "game/shop/PriceShopItem.h"
#include "game/shop/ShopPurchases.h"
#include "game/hud/WellControl.h"
#include "game/farm/FarmWell.h"
#include "game/farm/PowerUps.h"
#include "game/farm/BouquetItem.h"
#include "game/towns/BouquetItems.h"
#include "game/farm/FarmBouquets.h"
#include "platform/MemoryStatus.h"

namespace play {

namespace {

// The size test must come first, because the subtraction is unsigned and would wrap for a text
// shorter than the ending. For "shop/buy" and "buy" the comparison starts at 8 - 3 = 5.
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Position is absolute, so the rectangle can be used without knowing the parents. The enabled flag
// here joins only the control's own two states; gather adds the widget's mouse and disabled flags
// on top.
SeenControl seen_control(zorel::lumora::Control& control) {
  SeenControl seen;
  const zorel::math::Point2I at = control.absolute_position();
  const zorel::math::Dimensions2I size = control.dimensions();
  seen.path = control.path();
  seen.x = at.x();
  seen.y = at.y();
  seen.width = size.width();
  seen.height = size.height();
  seen.enabled = control.is_enabled() && control.is_visible();
  return seen;
}

// Visible widgets only: what is hidden is not seen, nor are its children.
void gather(Nimb::Widget* widget, std::vector<SeenControl>& out) {
  if (widget == nullptr || !widget->visible) return;
  if (zorel::lumora::Control* control = zorel::lumora::Control::from_widget(widget)) {
    SeenControl seen = seen_control(*control);
    // A widget that takes no mouse or is disabled stays in the list but is marked not enabled, so
    // callers can still see it and must test the flag before clicking.
    seen.enabled = seen.enabled && widget->mouseVisible && !widget->disabled;
    out.push_back(seen);
  }
  // A parent is listed before its children and siblings keep their order. find relies on this
  // order when several entries match.
  for (Nimb::Widget* child : widget->widgets) gather(child, out);
}

// Declared ahead because holds_all_of and offers_of need it, while its body stands in a later
// unnamed namespace block; both blocks are the same namespace within one source file.
void gather_wanted(const zorel::lumora::quests::QuestDialog& dialog, std::map<std::string, int>& wanted);

}  // namespace

// Adds up the items of this name over all groups of two inventories, the game's own and the
// current farm's. With 2 in the first and 3 in the second the answer is 5.
int PlayerEyes::held(const std::string& name) const {
  gv::Game* game = session_.get_game();
  if (game == nullptr) return 0;
  int count = 0;
  auto count_in = [&count, &name](const gv::InventoryManager& inventory) {
    for (const auto& group : inventory.groups()) {
      const auto list = group.second.items().find(name);
      if (list != group.second.items().end()) count += static_cast<int>(list->second.size());
    }
  };
  count_in(game->get_inventory());
  // Without a current farm only the game's own inventory counts.
  if (std::shared_ptr<gv::Farm> farm = game->get_current_farm()) count_in(farm->inventory());
  return count;
}

// Compares each item the dialog asks for with held. For 3 of one item and 2 of another, holding 3
// and 1 gives false.
bool PlayerEyes::holds_all_of(const gv::QuestManager::SubQuest& sub) const {
  if (!sub.dialog()) return false;
  std::map<std::string, int> wanted;
  gather_wanted(*sub.dialog(), wanted);
  // Starting from "something is wanted" makes a dialog that asks for no items answer false;
  // otherwise a mere talk would pass as a delivery that is ready.
  bool all = !wanted.empty();
  for (const auto& item : wanted) all = all && held(item.first) >= item.second;
  return all;
}

// Each sub quest is checked by itself against the full stock. Two deliveries wanting the same 3
// items both count as ready when 3 are held, though the stock covers only one of them.
bool PlayerEyes::delivery_ready() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::SimpleTown> town = game ? game->get_current_town() : nullptr;
  if (!town) return false;
  // As a player reads the journal against the crates: every item of one delivery is held.
  for (const auto& entry : town->quest_manager().holder_sub_quests())
    for (gv::QuestManager::SubQuest* sub : entry.second)
      if (sub && holds_all_of(*sub)) return true;
  return false;
}

// Reads the current town's quest manager rather than its screen, so it also answers when the town
// screen is not on top. News is a new quest or a talk that needs no items; deliveries do not
// count.
bool PlayerEyes::town_has_news() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::SimpleTown> town = game ? game->get_current_town() : nullptr;
  if (!town) return false;
  for (const auto& entry : town->quest_manager().holder_sub_quests()) {
    const Holder holder = offers_of(town->quest_manager(), entry.first);
    if (holder.has_new || holder.has_story) return true;
  }
  return false;
}

std::vector<SeenControl> PlayerEyes::map_towns() const {
  std::vector<SeenControl> towns;
  auto* map = dynamic_cast<gv::GlobalMapScreen*>(app_.farm_screen_system().top_screen());
  if (map == nullptr) return towns;
  // The loop has no upper bound of its own: town_button throws std::out_of_range past the last
  // button, and that is the normal way out.
  for (int i = 0;; ++i) {
    zorel::lumora::Control* town = nullptr;
    try {
      town = &map->town_button(i);
    } catch (const std::out_of_range&) {
      break;
    }
    const SeenControl seen = seen_control(*town);
    if (seen.enabled) towns.push_back(seen);
  }
  return towns;
}

// Lists the holders of the town screen that can be clicked now, each with its offers and the exact
// point to click. Empty when another screen is on top.
std::vector<PlayerEyes::Holder> PlayerEyes::town_holders() const {
  std::vector<Holder> holders;
  auto* town = dynamic_cast<gv::TownScreen*>(app_.farm_screen_system().top_screen());
  if (town == nullptr) return holders;
  for (const auto& holder : town->holders()) {
    Holder seen = offers_of(town->town().quest_manager(), holder->name());
    seen.where = seen_control(*holder);
    // A holder whose alpha is not exactly 1 is passed over, as is one without a picture, since
    // figure_of needs the picture's pixels.
    if (!seen.where.enabled || holder->alpha() != 1.0f || holder->image() == nullptr) continue;
    const zorel::math::Point2I on = figures_.figure_of(holder->image());
    // The figure's point is relative to the picture, so the holder's corner is added: a corner at
    // (200, 100) and a point at (30, 40) give (230, 140).
    seen.figure = {seen.where.x + on.x(), seen.where.y + on.y()};
    holders.push_back(seen);
  }
  return holders;
}

// Fills the name and the three offer flags only; the caller sets where and figure, because a
// holder can be asked about without being on the screen, as town_has_news does.
PlayerEyes::Holder PlayerEyes::offers_of(gv::QuestManager& quests, const std::string& name) const {
  Holder seen;
  seen.name = name;
  seen.has_new = quests.holder_has_new(name);
  gv::QuestManager::SubQuestSet offered;
  if (quests.sub_quests_of(name, offered))
    for (gv::QuestManager::SubQuest* sub : offered) {
      std::map<std::string, int> wanted;
      if (sub->dialog()) gather_wanted(*sub->dialog(), wanted);
      // One sub quest is enough to set either flag. A dialog that asks for no items makes a story,
      // and one whose items are all held makes a delivery, so a holder can have both at once.
      seen.has_story = seen.has_story || (sub->dialog() && wanted.empty());
      seen.can_deliver = seen.can_deliver || holds_all_of(*sub);
    }
  return seen;
}

// The same reading as town_holders makes, for the single large holder. The result is true only
// when it is shown, has a picture and is enabled.
bool PlayerEyes::large_holder(Holder& out) const {
  auto* town = dynamic_cast<gv::TownScreen*>(app_.farm_screen_system().top_screen());
  if (town == nullptr || town->large_holder() == nullptr || !town->large_holder()->is_shown()) return false;
  // From here on out is being written, so it may be partly filled even when the answer is false.
  // Use it only after true.
  out = offers_of(town->town().quest_manager(), town->large_holder()->name());
  out.where = seen_control(*town->large_holder());
  if (town->large_holder()->image() == nullptr) return false;
  const zorel::math::Point2I on = figures_.figure_of(town->large_holder()->image());
  out.figure = {out.where.x + on.x(), out.where.y + on.y()};
  return out.where.enabled;
}

// Names the top screen by the first thing that identifies it: its own name, then its skin path,
// then its C++ type. An empty answer means there is no screen.
std::string PlayerEyes::screen() const {
  zorel::screens::Screen* top = app_.farm_screen_system().top_screen();
  if (top == nullptr) return "";
  if (!top->name().empty()) return top->name();
  if (auto* basic = dynamic_cast<zorel::lumora::BasicScreen*>(top))
    if (!basic->skin_path().empty()) return basic->skin_path();
  // The object's real class is named here, not Screen, because the type is polymorphic. The text
  // depends on the compiler, so it should not be compared with a fixed string across platforms.
  return typeid(*top).name();
}

// The screen's tree goes in first and the pop-up after it, so entries in front come later in the
// list. gather ignores a null widget, which covers the case of no pop-up.
std::vector<SeenControl> PlayerEyes::controls() const {
  std::vector<SeenControl> out;
  auto* basic = dynamic_cast<zorel::lumora::BasicScreen*>(app_.farm_screen_system().top_screen());
  if (basic != nullptr && basic->control() != nullptr) gather(basic->control()->widget(), out);
  // A pop-up over it (a chooser, a balloon) stands in front of everything.
  gather(app_.mWidgetManager->popupCommandWidget, out);
  return out;
}

// Matches the end of the path, so a short name can hit more than was meant: "ok" also fits a path
// ending in "book". Only enabled controls with a real area are considered, and out is untouched
// when nothing fits.
bool PlayerEyes::find(const std::string& name, SeenControl& out) const {
  bool found = false;
  for (const SeenControl& seen : controls())
    if (seen.enabled && seen.width > 0 && seen.height > 0 && ends_with(seen.path, name)) {
      // The search goes on after a hit and the last match wins. As controls lists the pop-up last,
      // its button is preferred to one of the same name on the screen below.
      out = seen;
      found = true;
    }
  return found;
}

// Collects the player's progress in one go. Without a game the result keeps its default values and
// in_game is not set.
SeenFigures PlayerEyes::figures() const {
  SeenFigures seen;
  gv::Game* game = session_.get_game();
  if (game == nullptr) return seen;
  seen.in_game = true;
  seen.day = game->get_day();
  seen.money = game->get_money();
  seen.experience = game->get_experience();
  seen.level = game->get_level();
  // This is a sum of medal levels, not a number of medals: two medals of levels 2 and 3 give 5.
  if (auto user = session_.get_user())
    for (const auto& medal : user->get_medals())
      if (medal) seen.medals += static_cast<int>(medal->get_level());
  return seen;
}

// Builds the list of things worth a click on the field. It is filled only when the player is on
// the farm and the field control is visible; otherwise the default view is returned. Targets are
// added kind by kind in the order below, not by distance or urgency.
FieldView PlayerEyes::field() const {
  FieldView view;
  gv::Game* game = session_.get_game();
  if (game == nullptr || !game->get_current_location().on_farm) return view;
  std::shared_ptr<gv::Farm> farm = game->get_current_farm();
  const gv::FarmDayControls* controls = farm ? gv::FarmDayControls::of(*farm) : nullptr;
  if (controls == nullptr || !controls->field().is_visible()) return view;
  view.on_field = true;
  view.seconds_left = static_cast<int>(farm->day_time_left());
  for (const auto& bug : farm->bugs()) {
    if (bug->is_dead()) continue;
    const zorel::math::Point2I at = bug->rounded_position();
    view.targets.push_back({FieldTarget::pest, at.x(), at.y()});
  }
  for (const auto& flying : farm->flying_products())
    view.targets.push_back({FieldTarget::product, static_cast<int>(flying->x()), static_cast<int>(flying->y())});
  for (const auto& entry : farm->dropped_items())
    view.targets.push_back({FieldTarget::prize, entry.second->position().x(), entry.second->position().y()});
  // What a pest dropped for a quest lies on the field until the day ends.
  for (const auto& entry : farm->quest_items())
    view.targets.push_back({FieldTarget::quest_item, entry.second->position().x(), entry.second->position().y()});
  // Each open flower or fruit where it is drawn on its plant (a plant has several heads and
  // opens them one at a time), then over each thirsty plant the middle of the area where the
  // cursor turns into the can (5: water).
  const bool room = farm->product_storage_capacity() > 0;
  for (const auto& ridge : farm->installed_ridges()) {
    const std::shared_ptr<gv::Vegetation>& plant = ridge->vegetation();
    if (!plant) continue;
    const zorel::math::Point2I base = plant->base_point();
    const auto& slots = plant->products().slots();
    const auto& nodes = plant->products().nodes();
    // Slots and nodes are parallel lists, so the index stops at the shorter one, and an entry
    // needs both: the slot says there is a product, the node says where it is drawn. With a
    // storage capacity of 0 no product on a plant is listed.
    for (size_t i = 0; room && i < slots.size() && i < nodes.size(); ++i)
      if (slots[i] && nodes[i])
        view.targets.push_back({FieldTarget::product, base.x() + nodes[i]->offset.x(), base.y() + nodes[i]->offset.y()});
    const zorel::math::Point2I centre = ridge->position();
    // Holds the sum of x, the sum of y and the number of points that hit.
    long sum[3] = {};
    // The area's shape is not known here, so it is probed on a grid of 4 pixels around the ridge:
    // 33 rows by 21 columns, 693 calls of click_mode for each plant.
    for (int dy = -100; dy <= 30; dy += 4)
      for (int dx = -40; dx <= 40; dx += 4) {
        const zorel::math::Point2I p(centre.x() + dx, centre.y() + dy);
        if (plant->click_mode(p, ridge.get(), &game->get_inventory_for(*plant)) != 5) continue;
        sum[0] += p.x();
        sum[1] += p.y();
        ++sum[2];
      }
    // The mean of the hits is the target: x values 100, 104 and 108 add up to 312 and give 104.
    // The test also keeps the division from running with no hits, which is how a plant that needs
    // no water drops out.
    if (sum[2] > 0)
      view.targets.push_back({FieldTarget::thirsty, static_cast<int>(sum[0] / sum[2]), static_cast<int>(sum[1] / sum[2])});
  }
  // The pail is a target only if the well has water to give and the storage can still take some;
  // with 10 units stored and a capacity of 10 it is left out.
  gv::WellControl* pail = controls->field().well_control();
  if (pail != nullptr && farm->well() != nullptr && farm->well()->available_water() > 0 &&
      farm->water_storage().capacity() > water()) {
    const SeenControl at = seen_control(*pail);
    view.targets.push_back({FieldTarget::pail, at.centre_x(), at.centre_y()});
  }
  // A glowing power-up: the point of its picture nearest the middle of what takes a click.
  auto add_glowing = [&view](const auto& power_up) {
    // The parameter is generic so that one body serves the five power-ups below without their
    // needing a common type. Level 0 or a state other than "active" adds no target.
    if (power_up.level() <= 0 || power_up.state() != "active") return;
    const zorel::math::Point2I at = power_up.position();
    std::vector<zorel::math::Point2I> hits;
    long sum[2] = {};
    // Probes every third pixel, 67 rows by 54 columns, and keeps the hits themselves besides their
    // sums, because the target has to be one of them.
    for (int dy = -100; dy <= 100; dy += 3)
      for (int dx = -60; dx <= 100; dx += 3) {
        const zorel::math::Point2I p(at.x() + dx, at.y() + dy);
        if (!power_up.contains_point(p)) continue;
        hits.push_back(p);
        sum[0] += p.x();
        sum[1] += p.y();
      }
    if (hits.empty()) return;
    // The mean of a bent or hollow shape can lie outside it, where a click would miss. It
    // therefore serves only as a reference, and the hit with the smallest squared distance to it
    // is used.
    const long mx = sum[0] / static_cast<long>(hits.size()), my = sum[1] / static_cast<long>(hits.size());
    const auto nearest = std::min_element(hits.begin(), hits.end(), [mx, my](const auto& a, const auto& b) {
      return (a.x() - mx) * (a.x() - mx) + (a.y() - my) * (a.y() - my) <
             (b.x() - mx) * (b.x() - mx) + (b.y() - my) * (b.y() - my);
    });
    view.targets.push_back({FieldTarget::power_up, nearest->x(), nearest->y()});
  };
  add_glowing(farm->owl());
  add_glowing(farm->altar());
  add_glowing(farm->neptun());
  add_glowing(farm->horn());
  add_glowing(farm->clock());
  return view;
}

int PlayerEyes::planted_beds() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? farm->planted_ridges_count() : 0;
}

// Compares the name of the plant standing on each installed ridge. Ridges without a plant are
// skipped, and no farm gives 0.
int PlayerEyes::plants_of(const std::string& plant) const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  int count = 0;
  if (farm)
    for (const auto& ridge : farm->installed_ridges())
      if (ridge->vegetation() && plant == ridge->vegetation()->name()) ++count;
  return count;
}

// Taken as the difference of two counts the farm keeps: 8 installed and 5 planted beds leave 3.
int PlayerEyes::empty_beds() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? farm->installed_ridges_count() - farm->planted_ridges_count() : 0;
}

namespace {

// The first shown control of type T in a widget tree, front to back as the tree lists it.
template <typename T>
T* find_shown(Nimb::Widget* widget) {
  // Hidden widgets end the search of their whole branch, so a panel inside a hidden parent is not
  // found even if its own flag says visible.
  if (widget == nullptr || !widget->visible) return nullptr;
  // A widget with no control behind it gives a null pointer, which dynamic_cast passes on as null;
  // the search then goes down into the children.
  if (auto* found = dynamic_cast<T*>(zorel::lumora::Control::from_widget(widget))) return found;
  for (Nimb::Widget* child : widget->widgets)
    if (T* found = find_shown<T>(child)) return found;
  return nullptr;
}

// A shop's pop-up or panel of type T: over the screen first, then in the top screen's tree.
template <typename T>
T* find_panel(gv::App& app) {
  // The pop-up must be searched first, so that a panel lying over the screen wins over one of the
  // same type in the screen's own tree.
  if (T* found = find_shown<T>(app.mWidgetManager->popupCommandWidget)) return found;
  auto* basic = dynamic_cast<zorel::lumora::BasicScreen*>(app.farm_screen_system().top_screen());
  return basic != nullptr && basic->control() != nullptr ? find_shown<T>(basic->control()->widget()) : nullptr;
}

}  // namespace

// Tells whether a purchase panel is open and where its two buttons are. Both outputs are written
// only when the answer is true, and buy may still be disabled then.
bool PlayerEyes::purchase_panel(SeenControl& buy, SeenControl& cancel) const {
  gv::BuyShopItemControl* panel = find_panel<gv::BuyShopItemControl>(app_);
  if (panel == nullptr) return false;
  buy = seen_control(panel->buy_button());
  // seen_control looks at the control's state alone, so the widget's disabled flag has to be added
  // here by hand; gather, which does this elsewhere, is not used on this path.
  buy.enabled = buy.enabled && !panel->buy_button().widget()->disabled;
  cancel = seen_control(panel->cancel_button());
  return true;
}

bool PlayerEyes::sale_panel(SeenControl& sell, SeenControl& cancel) const {
  gv::SellShopVegetation* panel = find_panel<gv::SellShopVegetation>(app_);
  if (panel == nullptr) return false;
  sell = seen_control(panel->sell_button());
  cancel = seen_control(panel->cancel_button());
  return true;
}

// Covers four kinds of panel, including the seed chooser and the water panel, for which
// purchase_panel and sale_panel answer false.
bool PlayerEyes::shop_panel_open() const {
  return find_panel<gv::BuyShopItemControl>(app_) || find_panel<gv::SellShopVegetation>(app_) ||
         find_panel<gv::BuyVegetationControl>(app_) || find_panel<gv::BuyWaterControl>(app_);
}

// Looks for the chooser only among the pop-ups, not in the top screen's tree. Seeds the player
// cannot pay for are included and marked by the last field.
std::vector<PlayerEyes::Seed> PlayerEyes::offered_seeds() const {
  std::vector<Seed> seeds;
  gv::BuyVegetationControl* chooser = find_shown<gv::BuyVegetationControl>(app_.mWidgetManager->popupCommandWidget);
  if (chooser == nullptr) return seeds;
  const zorel::math::Point2I origin = chooser->absolute_position();
  // Offers are placed relative to the chooser, and the 6 pixels move the point inside the offer's
  // corner. A chooser at (300, 200) with an offer at (10, 40) gives (316, 246).
  for (const auto& offer : chooser->offers())
    seeds.push_back({{origin.x() + offer.x + 6, origin.y() + offer.y + 6},
                     offer.vegetation ? offer.vegetation->name() : "",
                     offer.price,
                     offer.affordable});
  return seeds;
}

// Filters a fresh list and keeps its order, so positions here need not match those in
// offered_seeds.
std::vector<PlayerEyes::Seed> PlayerEyes::affordable_seeds() const {
  std::vector<Seed> seeds = offered_seeds();
  seeds.erase(std::remove_if(seeds.begin(), seeds.end(), [](const Seed& seed) { return !seed.affordable; }),
              seeds.end());
  return seeds;
}

// Gives the ridges' own positions as they are. Unlike those of built_beds, these points have not
// gone through window_point.
std::vector<WindowPoint> PlayerEyes::beds_for_sale() const {
  std::vector<WindowPoint> beds;
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm) return beds;
  for (const auto& ridge : farm->not_installed_ridges()) beds.push_back({ridge->position().x(), ridge->position().y()});
  return beds;
}

// Lists installed beds as points already converted to the window, each with the name of the plant
// on it, or an empty name when none stands there.
std::vector<PlayerEyes::Bed> PlayerEyes::built_beds() const {
  std::vector<Bed> beds;
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm) return beds;
  for (const auto& ridge : farm->installed_ridges()) {
    const gv::Obstacle* bed = ridge->obstacle().get();
    // A ridge with a non-empty veg_name is left out, and so is one without an obstacle picture,
    // because the click point below is worked out from that picture's size.
    if (!ridge->veg_name().empty() || bed == nullptr || bed->image() == nullptr) continue;
    // The middle of the bed's picture, where the shop finds the bed under the pointer.
    beds.push_back({window_point(bed->position().x() + bed->image_offset().x() + bed->image()->GetWidth() / 2,
                                 bed->position().y() + bed->image_offset().y() + bed->image()->GetHeight() / 2),
                    ridge->vegetation() ? ridge->vegetation()->name() : ""});
  }
  return beds;
}

// Adds up the active quests of all enabled towns, not just of the town the player is in.
int PlayerEyes::open_quests() const {
  gv::Game* game = session_.get_game();
  if (game == nullptr) return 0;
  int open = 0;
  for (const std::string& name : game->enabled_towns())
    if (auto town = game->get_town(name)) open += static_cast<int>(town->quest_manager().active_quests().size());
  return open;
}

// Writes the quest state as one line, so that two moments can be compared as text. A town a with
// quest q and holder h at step s reads "a: q h/s;". A town without quests still shows its name.
std::string PlayerEyes::quest_steps() const {
  gv::Game* game = session_.get_game();
  if (game == nullptr) return "";
  std::ostringstream steps;
  for (const std::string& name : game->enabled_towns()) {
    auto town = game->get_town(name);
    if (!town) continue;
    steps << name << ':';
    for (const std::string& quest : town->quest_manager().active_quests()) steps << ' ' << quest;
    for (const auto& entry : town->quest_manager().holder_sub_quests())
      for (gv::QuestManager::SubQuest* sub : entry.second)
        if (sub) steps << ' ' << entry.first << '/' << sub->name();
    steps << ';';
  }
  return steps.str();
}

// Makes one readable line for each open sub quest in the enabled towns. A line looks like "a h
// q/s: lily x2 (holds 0), rose x3 (holds 1)", with the items in name order because they come from
// a map.
std::vector<std::string> PlayerEyes::waited_on() const {
  std::vector<std::string> waits;
  gv::Game* game = session_.get_game();
  if (game == nullptr) return waits;
  for (const std::string& name : game->enabled_towns()) {
    auto town = game->get_town(name);
    if (!town) continue;
    for (const auto& entry : town->quest_manager().holder_sub_quests())
      for (gv::QuestManager::SubQuest* sub : entry.second) {
        if (!sub) continue;
        std::ostringstream wait;
        // The quest's name and its slash are left out when the sub quest has no quest attached.
        wait << name << ' ' << entry.first << ' ' << (sub->quest() ? sub->quest()->name() + "/" : "") << sub->name();
        std::map<std::string, int> wanted;
        if (sub->dialog()) gather_wanted(*sub->dialog(), wanted);
        const char* between = ": ";
        for (const auto& item : wanted) {
          wait << between << item.first << " x" << item.second << " (holds " << held(item.first) << ")";
          between = ", ";
        }
        if (wanted.empty()) wait << ": a talk";
        waits.push_back(wait.str());
      }
  }
  return waits;
}

WindowPoint PlayerEyes::window_point(int x, int y) const {
  // The inverse of the widgets' mapping from the window to the picture: the first window
  // point near the scaled one that maps back onto the asked point.
  Nimb::WidgetManager& widgets = *app_.mWidgetManager;
  const Nimb::Rect& window = widgets.mouseSourceRect;
  const Nimb::Rect& picture = widgets.mouseDestRect;
  // With an empty rectangle there is no scale to apply, and the divisions below would be by zero,
  // so the point is returned as it came.
  if (window.width == 0 || window.height == 0 || picture.width == 0 || picture.height == 0) return {x, y};
  // RemapMouse changes its arguments in place. The lambda takes them by value, so each trial works
  // on its own copy and leaves the candidate intact.
  auto back = [&widgets](int wx, int wy) {
    widgets.RemapMouse(wx, wy);
    return std::make_pair(wx, wy);
  };
  // Multiplying before dividing keeps the precision of whole numbers. With a window 1600 wide and
  // a picture 800 wide, both starting at 0, x = 100 becomes 100 * 1600 / 800 = 200.
  const int sx = (x - picture.x) * window.width / picture.width + window.x;
  const int sy = (y - picture.y) * window.height / picture.height + window.y;
  // Both mappings round, so the scaled point may map back to a neighbour of the one asked for. The
  // 16 points around it are tried, row by row.
  for (int dy = -1; dy <= 2; ++dy)
    for (int dx = -1; dx <= 2; ++dx)
      if (back(sx + dx, sy + dy) == std::make_pair(x, y)) return {sx + dx, sy + dy};
  // Where the window is smaller than the picture, some picture points have no window point at all;
  // the scaled one is then the closest answer available.
  return {sx, sy};
}

// The forward direction of window_point, done by the widget manager's own mapping on local copies,
// so the argument stays unchanged.
WindowPoint PlayerEyes::picture_point(const WindowPoint& at) const {
  int x = at.x, y = at.y;
  app_.mWidgetManager->RemapMouse(x, y);
  return {x, y};
}

int PlayerEyes::frames_drawn() const { return app_.mDrawCount; }

// Measures time by updates done, not by a real clock: 6000 updates of 10 ms give 60000. The cast
// comes before the product so that a long run is multiplied in 64 bits.
long long PlayerEyes::now_ms() const { return static_cast<long long>(app_.mUpdateCount) * app_.mFrameTime; }

namespace {

// The counts a dialog's conditional answers ask for ("have_items" with a name list and a count).
void gather_wanted(const zorel::lumora::quests::QuestDialog& dialog, std::map<std::string, int>& wanted) {
  for (const auto& item : dialog.items()) {
    if (!item.question) continue;
    for (int i = 0; i < item.question->answer_count(); ++i) {
      const auto answer = item.question->answer(i);
      if (!answer) continue;
      for (const auto& condition : answer->conditions()) {
        std::string names;
        int count = 0;
        // Only a complete "have_items" condition counts. Other conditions, and those lacking the
        // names or the count, are skipped without an error.
        if (condition.name() != "have_items" || !condition.get("name", names) || !condition.get_int("count", count))
          continue;
        // One condition can name several items separated by semicolons, and the count applies to
        // each: "rose;lily" with 3 asks for 3 of both. Empty pieces, as from a doubled semicolon,
        // are dropped.
        std::istringstream list(names);
        for (std::string name; std::getline(list, name, ';');)
          if (!name.empty()) wanted[name] = std::max(wanted[name], count);
      }
    }
  }
}

}  // namespace

// Takes the largest demand for each item over all deliveries, not the sum. If one asks for 3 and
// another for 5, the answer is 5, enough for either but not for both.
std::map<std::string, int> PlayerEyes::wanted_items() const {
  std::map<std::string, int> wanted;
  for (const Counts& delivery : deliveries())
    for (const auto& item : delivery) wanted[item.first] = std::max(wanted[item.first], item.second);
  return wanted;
}

// Keeps the demands of each sub quest apart, so a caller can weigh one delivery at a time. Sub
// quests that ask for no items add no entry.
std::vector<Counts> PlayerEyes::deliveries() const {
  std::vector<Counts> asks;
  gv::Game* game = session_.get_game();
  if (game == nullptr) return asks;
  for (const std::string& name : game->enabled_towns()) {
    auto town = game->get_town(name);
    if (!town) continue;
    for (const auto& entry : town->quest_manager().holder_sub_quests())
      for (gv::QuestManager::SubQuest* sub : entry.second) {
        Counts wanted;
        if (sub && sub->dialog()) gather_wanted(*sub->dialog(), wanted);
        if (!wanted.empty()) asks.push_back(wanted);
      }
  }
  return asks;
}

// The caller's maps are not cleared: counts are added to what held already contains, while prices
// are overwritten. Pass empty maps to get the stock alone. Without a farm or a product group both
// stay as they were.
void PlayerEyes::crate_stock(Counts& held, Counts& price) const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  gv::InventoryGroup* group = farm ? farm->inventory().find_group("product") : nullptr;
  if (group == nullptr) return;
  for (const auto& list : group->items()) {
    // An empty list has no front item to ask for a price, so it has to be skipped before the call
    // below.
    if (list.second.empty()) continue;
    held[list.first] += static_cast<int>(list.second.size());
    // One item stands for its whole kind, and the player's skills enter into the price.
    price[list.first] = gv::get_sell_price(*list.second.front(), game->get_skills());
  }
}

// Gives the answers of the dialog's front page from top to bottom, so that index 0 is the
// uppermost one.
std::vector<SeenControl> PlayerEyes::dialog_answers() const {
  std::vector<SeenControl> answers;
  auto* dialog = dynamic_cast<gv::QuestDialogScreen*>(app_.farm_screen_system().top_screen());
  if (dialog == nullptr) return answers;
  for (const auto& button : dialog->front_page().buttons()) {
    SeenControl seen = seen_control(*button);
    // Answers are told apart from the page's other buttons by their empty path; a button with a
    // path is not listed.
    if (seen.enabled && seen.width > 0 && seen.path.empty()) answers.push_back(seen);
  }
  std::sort(answers.begin(), answers.end(), [](const SeenControl& a, const SeenControl& b) { return a.y < b.y; });
  return answers;
}

namespace {

gv::BouquetsScreen* bouquets_screen(gv::App& app) {
  return dynamic_cast<gv::BouquetsScreen*>(app.farm_screen_system().top_screen());
}

// Gives an empty name for a flower that is no product or has none set. Loose flowers and order
// slots are both named through this function, so their names can be compared directly.
std::string flower_product(const gv::BouquetItem& flower) {
  auto* product_flower = dynamic_cast<const gv::ProductBouquetItem*>(&flower);
  return product_flower && product_flower->product() ? product_flower->product()->name() : "";
}

}  // namespace

// One entry for each visible, non-empty slot of the bouquet screen's product list. The first item
// names the kind, and the number of items is the amount held.
std::vector<ProductOffer> PlayerEyes::products_for_sale() const {
  std::vector<ProductOffer> offers;
  gv::BouquetsScreen* screen = bouquets_screen(app_);
  if (screen == nullptr) return offers;
  for (const auto& slot : screen->product_list().slots()) {
    if (!slot || slot->items().empty() || !slot->is_visible()) continue;
    ProductOffer offer;
    offer.product = slot->items().front()->name();
    offer.held = static_cast<int>(slot->items().size());
    // A hidden button leaves its field at the default value, so a caller has to check the field
    // before clicking it.
    if (slot->sell_button().is_visible()) offer.sell = seen_control(slot->sell_button());
    if (slot->sell_all_button().is_visible()) offer.sell_all = seen_control(slot->sell_all_button());
    offers.push_back(offer);
  }
  return offers;
}

std::vector<std::string> PlayerEyes::open_towns() const {
  gv::Game* game = session_.get_game();
  if (game == nullptr) return {};
  return std::vector<std::string>(game->enabled_towns().begin(), game->enabled_towns().end());
}

// Finds the next single flower to drag and the slot to drop it in, both as window points. Orders
// are tried by index, and the first whose missing flowers can all be supplied is served. Outputs
// have a meaning only on true, since completes is also set for orders that are then passed over.
bool PlayerEyes::next_bouquet_move(const std::map<std::string, int>& keep, WindowPoint& from, WindowPoint& to,
                                   bool& completes) const {
  gv::BouquetsScreen* screen = bouquets_screen(app_);
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  // While a flower is being dragged or is still in flight, the area and the orders do not yet show
  // the last move, so no new one is offered.
  if (screen == nullptr || !farm || screen->area().dragged() || !screen->input().flights().empty()) return false;
  // The loose flowers a player may spend: all of a kind but those held back for deliveries.
  std::map<std::string, int> spare;
  for (const auto& flower : screen->area().flowers()) ++spare[flower_product(*flower)];
  for (auto& entry : spare) {
    const auto kept = keep.find(entry.first);
    // Never goes below zero: with 3 loose and 5 kept back, nothing of that kind may be spent, and
    // with 5 loose and 3 kept, 2 may.
    if (kept != keep.end()) entry.second = std::max(0, entry.second - kept->second);
  }
  const zorel::math::Point2I origin = screen->input().absolute_position();
  for (int o = 0; o < farm->bouquets_count(); ++o) {
    gv::FarmBouquets& order = farm->bouquet(o);
    std::map<std::string, int> needed;
    int first_empty = -1;
    int empty = 0;
    for (int j = 0; j < order.item_count(); ++j)
      if (!order.placed(j) && order.item(j)) {
        ++needed[flower_product(*order.item(j))];
        ++empty;
        if (first_empty < 0) first_empty = j;
      }
    // With exactly one slot left to fill, this move finishes the bouquet.
    completes = empty == 1;
    if (first_empty < 0) continue;
    bool enough = true;
    // Demands the whole remainder, not just the next flower, so that no order is begun that cannot
    // be finished from spare stock. Needing two roses and a lily with two spare roses and no lily,
    // the order is passed over; a kind missing from the map reads as 0.
    for (const auto& entry : needed) enough = enough && spare[entry.first] >= entry.second;
    if (!enough) continue;
    const std::string want = flower_product(*order.item(first_empty));
    for (const auto& flower : screen->area().flowers())
      if (flower_product(*flower) == want) {
        // Flower and slot positions are both relative to the input control, so its origin is added
        // before the conversion to the window.
        from = window_point(origin.x() + flower->position().x(), origin.y() + flower->position().y());
        const zorel::math::Point2I slot = order.slot_position(first_empty);
        to = window_point(origin.x() + slot.x(), origin.y() + slot.y());
        return true;
      }
  }
  return false;
}

bool PlayerEyes::on_bouquets() const { return bouquets_screen(app_) != nullptr; }

// True only when the button is visible and enabled. When it is visible but disabled, out is still
// filled although the answer is false.
bool PlayerEyes::bouquets_back(SeenControl& out) const {
  gv::BouquetsScreen* screen = bouquets_screen(app_);
  if (screen == nullptr || !screen->back_button().is_visible()) return false;
  out = seen_control(screen->back_button());
  return out.enabled;
}

namespace {

// Points at the middle of the storage's first level, given the size of one picture. For a level at
// (100, 300) and a size of 85 by 80, the point before conversion is (142, 340). No storage or no
// levels gives (0, 0).
WindowPoint storage_centre(const PlayerEyes& eyes, const gv::LevelStorage* storage, int width, int height) {
  if (storage == nullptr || storage->level_count() == 0) return {0, 0};
  const zorel::math::Point2I at = storage->level_position(0);
  return eyes.window_point(at.x() + width / 2, at.y() + height / 2);
}

}  // namespace

WindowPoint PlayerEyes::crate_point() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  // The field plan's crate and barrel sizes.
  return storage_centre(*this, farm ? &farm->product_storage() : nullptr, 85, 80);
}

WindowPoint PlayerEyes::barrel_point() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return storage_centre(*this, farm ? &farm->water_storage() : nullptr, 50, 65);
}

// Counts the items in the current farm's "product" group; the game's own inventory, which held
// includes, is not part of it.
int PlayerEyes::products() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  gv::InventoryGroup* group = farm ? farm->inventory().find_group("product") : nullptr;
  return group ? group->total_count() : 0;
}

int PlayerEyes::crate_capacity() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? farm->product_storage_capacity() : 0;
}

// Prices come from a temporary plant set to each kind on the farm's buying list, so nothing has to
// be planted or shown in a shop for this to work.
Counts PlayerEyes::seed_prices() const {
  Counts prices;
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm) return prices;
  for (const std::string& name : farm->buy_vegetation_set()) {
    gv::Vegetation plant;
    plant.set_kind(name);
    const int price = gv::get_buy_price(plant, game->get_skills());
    // Kinds without a positive price are left out, which lets cheapest_seed_price use 0 for "none
    // yet".
    if (price > 0) prices[name] = price;
  }
  return prices;
}

// Returns 0 both without a farm and when the storage has all its levels, so 0 means there is
// nothing to buy, not that it is free.
int PlayerEyes::next_crate_price() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm || farm->product_storage().installed_count() >= farm->product_storage().max_level()) return 0;
  return gv::storage_level_price(*game, farm->product_storage());
}

// Here 0 marks that no price has been taken yet: 40, 25 and 30 lead to 25, and an empty list
// leaves 0.
int PlayerEyes::cheapest_seed_price() const {
  int cheapest = 0;
  for (const auto& seed : seed_prices())
    if (cheapest == 0 || seed.second < cheapest) cheapest = seed.second;
  return cheapest;
}

// A closed water gate gives 0, the same as no game, so callers must not read 0 as free water.
int PlayerEyes::water_price() const {
  gv::Game* game = session_.get_game();
  return game && gv::water_gate_open(*game) ? gv::water_unit_price(*game) : 0;
}

// Lists the shop's items that can be bought by a click now, with kind, price and button. Needs the
// farm shop screen on top.
std::vector<PlayerEyes::Offer> PlayerEyes::shop_offers() const {
  std::vector<Offer> offers;
  auto* shop = dynamic_cast<gv::ShopScreenFarm*>(app_.farm_screen_system().top_screen());
  auto* panel = shop ? dynamic_cast<gv::ShopControl*>(shop->shop().control.get()) : nullptr;
  if (panel == nullptr) return offers;
  const std::vector<SeenControl> shown = controls();
  for (const auto& item : panel->items()) {
    auto* priced = dynamic_cast<gv::PriceShopItem*>(item.get());
    if (priced == nullptr || priced->is_unavailable() || priced->buy_button() == nullptr) continue;
    const std::string path = priced->buy_button()->path();
    // The button is looked up by its full path among the controls on view instead of being read
    // directly. That drops items whose button is hidden with its parent, and brings in the
    // widget's mouse and disabled flags.
    for (const SeenControl& seen : shown)
      if (seen.enabled && seen.width > 0 && seen.path == path) offers.push_back({priced->kind_name(), priced->price(), seen});
  }
  return offers;
}

// Answers only while the farm shop is the top screen, a bed is left to install and the game
// carries the "shop_ridges" mark; otherwise 0.
int PlayerEyes::next_bed_price() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  auto* shop = dynamic_cast<gv::ShopScreenFarm*>(app_.farm_screen_system().top_screen());
  if (!farm || !shop || farm->not_installed_ridges().empty() || !game->has_mark("shop_ridges")) return 0;
  // The price the shop's panel shows for a bed.
  auto* panel = dynamic_cast<gv::ShopControl*>(shop->shop().control.get());
  return panel && panel->ridges_item() ? panel->ridges_item()->price() : 0;
}

// Counts the units in the farm's "water" group, the figure that field and water_room set against
// the storage's capacity.
int PlayerEyes::water() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  gv::InventoryGroup* group = farm ? farm->inventory().find_group("water") : nullptr;
  return group ? group->total_count() : 0;
}

// Held at zero or above: a capacity of 10 with 12 units stored leaves no room, not -2.
int PlayerEyes::water_room() const {
  gv::Game* game = session_.get_game();
  std::shared_ptr<gv::Farm> farm = game ? game->get_current_farm() : nullptr;
  return farm ? std::max(0, farm->water_storage().capacity() - water()) : 0;
}

std::string PlayerEyes::location() const {
  gv::Game* game = session_.get_game();
  return game ? game->get_current_location().name : "";
}

unsigned long long PlayerEyes::resident_bytes() const { return platform::ProcessMemoryBytes(); }
unsigned long long PlayerEyes::live_heap_bytes() const { return platform::HeapBytesInUse(); }

}  // namespace play
