/*
 * Adapts the GameServices interface to the concrete farm, town, item, pest, quest and session
 * classes. Most calls forward in one step; the others first narrow a base type with a dynamic cast
 * or test for a missing session, store or farm, and then answer null, false or nothing. The item
 * calls share one store kept in the Game: loading and registering create it on demand, while
 * lookups accept its absence. The only state held here is the session pointer, which the farm's
 * day start uses for saving; the other session calls get their session as a parameter.
 */
#include "game/shell/AppGameServices.h"

#include "core/io/RefsIo.h"
#include "game/app/App.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/hud/TutorialScreen.h"
#include "game/farm/ItemCreator.h"
#include "game/farm/Product.h"
#include "game/items/QuestItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/farm/Helper.h"
#include "game/quests/QuestServices.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/shop/ShopItemRegistry.h"
#include "game/towns/Town.h"
#include "game/towns/TownServices.h"
#include "platform/MessageBox.h"

namespace zorel {
namespace green_vale {

namespace {

// Folds a missing session and a session without a user into one null, so callers test once. The
// plain pointer does not keep the user alive, so it is used within the call and not stored.
User* user_of(GameSession* session) { return session ? session->get_user().get() : nullptr; }

}  // namespace

AppGameServices::AppGameServices() = default;
AppGameServices::~AppGameServices() = default;

std::shared_ptr<Farm> AppGameServices::make_farm(Game& game, const std::string& location) {
  return std::make_shared<Farm>(&game, location);
}

InventoryManager& AppGameServices::farm_inventory(Farm& farm) { return farm.inventory(); }

// A null item, or one that is not a Vegetation, makes the cast yield null, and the farm stays as
// it was without any report.
void AppGameServices::plant(Farm& farm, const std::shared_ptr<InventoryItem>& item) {
  if (auto plant = std::dynamic_pointer_cast<Vegetation>(item)) farm.add_vegetation(plant);
}

void AppGameServices::start_farm_day(Farm& farm) {
  // The day starts before the save below, so progress is saved with the new day already begun.
  farm.start_day();
  // Every new day begins with a fresh autosave.
  if (session_) session_->save_progress();
}

// Neither call names a game or a farm, so both settings have to be renewed at each change of
// location; otherwise the water price and the ridges would still follow the previous one.
void AppGameServices::location_set(const std::string& location) {
  Water::set_price_for(location);
  set_current_ridge_location(location);
}

std::shared_ptr<SimpleTown> AppGameServices::make_town(Game& game, const std::string& name) {
  // The namespace is needed: a bare make_town would find this member first and call itself without
  // end. The same holds for the other calls here that are qualified with green_vale.
  return green_vale::make_town(game, name);
}

bool AppGameServices::is_town_done(SimpleTown& town) { return green_vale::is_town_done(town); }

QuestPlace& AppGameServices::quest_place(SimpleTown& town) { return town; }

ItemCreator& AppGameServices::store_of_(Game& game) {
  // Bound by reference so that the assignment below fills the game's own slot. With a copy the
  // slot would stay empty, and the returned reference would dangle once the copy was gone.
  std::shared_ptr<ItemCreator>& store = game.item_store();
  if (!store) store = std::make_shared<ItemCreator>();
  return *store;
}

void AppGameServices::load_items(Game& game, const std::shared_ptr<GameHolder>& holder) {
  // The names the game's saved items registered stay beside the configured ones, which
  // replace those of the same names.
  store_of_(game).load(holder);
}

// Looks without creating a store, so a question does not change the game. Before the first load or
// registration there may be no store, and then the answer is false for whatever name is asked.
bool AppGameServices::has_item(Game& game, const std::string& name) {
  const std::shared_ptr<ItemCreator>& store = game.item_store();
  return store && store->has_item(name);
}

// Answers null when the game has no store yet, so the caller has to test the result.
std::shared_ptr<InventoryItem> AppGameServices::create_item(Game& game, const std::string& name) {
  const std::shared_ptr<ItemCreator>& store = game.item_store();
  return store ? store->create_item(name) : nullptr;
}

void AppGameServices::register_prototype(Game& game, const InventoryItem& item) {
  store_of_(game).register_prototype(item);
}

// Builds the prototype from the name alone; the rest keeps what QuestItem's default constructor
// gives. The store is made here if needed, so quest items can be registered before load_items
// runs.
void AppGameServices::register_quest_item(Game& game, const std::string& name) {
  QuestItem item;
  item.set_name(name);
  store_of_(game).register_prototype(item);
}

std::string AppGameServices::water_item_name() { return "water"; }

// An item of another class fails the cast and gives false, and so does a Product whose bonus list
// is empty.
bool AppGameServices::is_bonus_product(const InventoryItem& item) {
  auto* product = dynamic_cast<const Product*>(&item);
  return product && !product->bonuses().empty();
}

// Loads the weapon directly by name and bypasses the item store, which is why no Game is needed.
std::shared_ptr<InventoryItem> AppGameServices::make_weapon_item(const std::string& name) {
  auto weapon = std::make_shared<Weapon>();
  weapon->load(name);
  return weapon;
}

std::string AppGameServices::weapon_cursor(const Weapon& weapon) { return weapon.cursor(); }
std::string AppGameServices::weapon_name(const Weapon& weapon) { return weapon.name(); }

std::shared_ptr<BugAnimationSet> AppGameServices::make_bug_animations(const std::string& bug_name) {
  return std::make_shared<BugAnimationSet>(bug_name);
}

// name() can be null, and building a std::string from a null pointer is undefined behaviour, so
// such an item gets an empty name.
std::string AppGameServices::item_name(const InventoryItem& item) { return item.name() ? item.name() : ""; }

std::string AppGameServices::bug_kind(Bug& bug) { return bug.name(); }
// A bug that is on no farm has no game either, so the result can be null.
Game* AppGameServices::game_of(Bug& bug) { return bug.farm() ? bug.farm()->game() : nullptr; }
std::string AppGameServices::plant_name(Vegetation& plant) { return plant.name(); }
Game* AppGameServices::game_of(Vegetation& plant) { return plant.game(); }
float AppGameServices::water_time_left(Vegetation& plant) { return plant.water_time_left(); }

// No current farm counts as no plants. With a farm, 0 planted ridges give false and 1 gives true.
bool AppGameServices::farm_has_plants(Game& game) {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm && farm->planted_ridges_count() > 0;
}
void AppGameServices::helper_enter_farm(Helper& helper, Farm& farm) { helper.enter_farm(&farm); }
void AppGameServices::helper_leave_farm(Helper& helper) { helper.leave_farm(); }

std::shared_ptr<SetMarkByDay> AppGameServices::make_mark_schedule() { return std::make_shared<SetMarkByDay>(); }

void AppGameServices::apply_mark_schedule(Game& game, int day) { green_vale::apply_mark_schedule(game, day); }
void AppGameServices::set_quest_info_group_id(Game& game, int id) { green_vale::set_quest_info_group_id(game, id); }

// The session must already have its application: this call and set_cursor use it directly, whereas
// push_modal accepts a session without one.
void AppGameServices::pop_top_screen(GameSession& session) { session.get_app()->farm_screen_system().pop_screen(); }

void AppGameServices::set_cursor(GameSession& session, const std::string& cursor) {
  session.get_app()->get_cursor_drawer().set_weapon_cursor(cursor);
}

// The address belongs to the user's own medals, so it must not be used after that user is gone.
MedalList* AppGameServices::user_medals(GameSession* session) {
  User* user = user_of(session);
  return user ? &user->get_medals() : nullptr;
}

bool AppGameServices::user_has_flag(GameSession* session, const std::string& flag) {
  User* user = user_of(session);
  return user && user->has_flag(flag);
}

// Without a user the flag is dropped, and user_has_flag goes on answering false.
void AppGameServices::set_user_flag(GameSession* session, const std::string& flag) {
  if (User* user = user_of(session)) user->set_flag(flag);
}

std::unique_ptr<screens::Screen> AppGameServices::make_tutorial_screen(GameSession* session, const std::string& id) {
  // The screen is built on the application's screen system, so both the session and its
  // application are required. It is only created here and belongs to the caller; push_modal is
  // what shows it.
  if (!session || !session->get_app()) return nullptr;
  return std::make_unique<TutorialScreen>(&session->get_app()->farm_screen_system(), session->get_game(), id);
}

void AppGameServices::place_balloon(screens::Screen& screen, const math::Point2I& point) {
  if (auto* tutorial = dynamic_cast<TutorialScreen*>(&screen)) tutorial->set_anchor(point);
}

// The screen system gets a plain pointer, so ownership stays with the caller, who must keep the
// screen alive while it is shown.
void AppGameServices::push_modal(GameSession* session, screens::Screen& screen) {
  if (session && session->get_app()) session->get_app()->farm_screen_system().push_modal_screen(&screen);
}

void AppGameServices::write_town(io::OStream& out, SimpleTown& town) { green_vale::write_town(out, town); }

std::shared_ptr<SimpleTown> AppGameServices::read_town(io::IStream& in, Game& game, std::string& name) {
  return green_vale::read_town(in, game, name);
}

void AppGameServices::write_weapon(io::OStream& out, const std::shared_ptr<Weapon>& weapon) {
  // The cast to the common base keeps a null weapon null, so write_ref receives it as a null
  // reference.
  io::write_ref(out, std::static_pointer_cast<io::Object>(weapon));
}

std::shared_ptr<Weapon> AppGameServices::read_weapon(io::IStream& in) {
  std::shared_ptr<io::Object> object;
  io::read_ref(in, object);
  // Gives null both for a null reference and for an object of another class.
  return std::dynamic_pointer_cast<Weapon>(object);
}

void AppGameServices::show_error(const std::string& title, const std::string& text, bool information) {
  show_model_error(title, text, information);
}

void show_model_error(const std::string& title, const std::string& text, bool information) {
  platform::MessageBoxRequest box;
  box.text = text;
  box.title = title;
  box.flags = platform::MB_OK | (information ? platform::MB_ICONINFORMATION : 0u);
  platform::ShowMessageBox(box);
}

std::shared_ptr<ShopItemRegistry> AppGameServices::make_shop_items(Game& game) {
  return std::make_shared<ShopItemRegistry>(&game);
}

void AppGameServices::write_farm(io::OStream& out, Farm& farm) { write_farm_record(out, farm); }

std::shared_ptr<Farm> AppGameServices::read_farm(io::IStream& in, Game& game, std::string& location) {
  return read_farm_record(in, game, location);
}

void AppGameServices::write_helper(io::OStream& out, Helper& helper) { helper.write(out); }

std::shared_ptr<Helper> AppGameServices::read_helper(io::IStream& in, Game& game) {
  auto helper = std::make_shared<Helper>();
  helper->read(in);
  // The game stands on a farm only while its location is set and entered.
  const CurrentLocation& where = game.get_current_location();
  // The helper's own data is read first, and the game must already have its location and current
  // farm. A named location with on_farm false skips this step, and so does an empty name with
  // on_farm true.
  if (!where.name.empty() && where.on_farm) helper->set_farm(game.get_current_farm().get());
  return helper;
}

void AppGameServices::write_quest_info(io::OStream& out, Game& game) { green_vale::write_quest_info(out, game); }
void AppGameServices::read_quest_info(io::IStream& in, Game& game) { green_vale::read_quest_info(in, game); }

}  // namespace green_vale
}  // namespace zorel
