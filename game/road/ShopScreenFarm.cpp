/*
 * Leads from the town to the farm day: the start button checks the stock, may show a warning, then
 * pops this screen and calls the callback its creator gave. Windows opened here are modal and
 * owned by this screen; on_enable drops them when it runs again and starts the day if a warning
 * was accepted. on_calculate steps the shop panel, opens a medal or menu window when one is due
 * and counts down to the balloon at the start button. The window makers of opened_from_road() may
 * be empty, and then that window is skipped.
 */
#include "game/road/ShopScreenFarm.h"

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/app/Options.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/items/InventoryManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/session/GameSession.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/RoadKit.h"
#include "game/towns/Town.h"

namespace zorel {
namespace green_vale {

// A count whose source is not found, such as the water item or the "product" group, stays at the
// struct's zero.
FarmStock read_farm_stock(Game& game, Farm& farm) {
  GameServices& services = GameServices::get();
  FarmStock stock;
  stock.can_buy_water = farm.can_buy_water();
  stock.has_well = farm.has_well();
  if (std::shared_ptr<InventoryItem> water = services.create_item(game, services.water_item_name()))
    stock.water_items = game.get_inventory_for(*water).count(*water);
  stock.planted_ridges = farm.planted_ridges_count();
  stock.water_capacity = farm.water_storage_capacity();
  if (InventoryGroup* products = services.farm_inventory(farm).find_group("product"))
    stock.products = products->total_count();
  stock.product_capacity = farm.product_storage_capacity();
  return stock;
}

// Water is low only if more is needed and more would fit. With 3 water items for 5 ridges, a
// capacity of 10 warns and a capacity of 3 does not.
std::string start_day_warning(const FarmStock& s, bool warnings_on) {
  const bool low_water = s.can_buy_water && !s.has_well && s.water_items < s.planted_ridges &&
                         s.water_items < s.water_capacity;
  // Two free places are wanted per planted ridge: 3 products in 10 places leave 7, which is too
  // few for 4 ridges (8) but enough for 3 (6). Without products this never warns.
  const bool low_capacity = s.products >= 1 && s.product_capacity - s.products < 2 * s.planted_ridges;
  const bool full = s.products == s.product_capacity;
  if (!warnings_on || !(low_water || low_capacity)) return std::string();
  // Full storage takes precedence over low water. With nothing planted it gives no warning,
  // because 0 free places are not fewer than 0.
  if (full) return "root/farm_warning/@full_storage";
  return low_water ? "root/farm_warning/@low_water" : "root/farm_warning/@low_storage_capacity";
}

// Sees every click and key before the other controls, and takes none of them.
class ShopScreenFarm::InputHandler : public lumora::Control {
 public:
  explicit InputHandler(ShopScreenFarm* screen) : screen_(screen) {}
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override {
    return dynamic_cast<lumora::events::CursorEvent*>(&event) || dynamic_cast<lumora::KeyEvent*>(&event);
  }
  lumora::EventProcessResult process_event(lumora::events::Event& event) override {
    // Each press restarts the wait, so the balloon comes only after a full period without one.
    if (dynamic_cast<lumora::SelectPressEvent*>(&event)) screen_->balloon_countdown_ = screen_->balloon_period_;
    return false;  // the developer's report of F1 is not part of this build
  }

 private:
  ShopScreenFarm* screen_;
};

ShopScreenFarm::ShopScreenFarm(GameSession* session, std::function<void()> start_day)
    : BasicScreen(&road_app(session)->farm_screen_system(), "root/shop_screen_farm"), session_(session),
      game_(session->get_game()), app_(road_app(session)), dt_(road_dt(app_)), start_day_(std::move(start_day)) {
  if (opened_from_road().farm_shop) shop_ = opened_from_road().farm_shop(control(), game_->get_current_farm().get());
  to_town_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/to_town", "root/button_styles/normal");
  start_day_button_ =
      std::make_unique<lumora::StringButton>(control(), skin_path() + "/start_day", "root/button_styles/normal");
  input_ = std::make_unique<InputHandler>(this);
  control()->add_child(input_.get());
  to_town_->set_on_click([this] { on_to_town(); });
  start_day_button_->set_on_click([this] { on_start_day(); });
  to_town_->set_text(road_text("root/button/to_town_from_shop/@label"));
  start_day_button_->set_text(road_text("root/button/start_new_day/@label"));
}

ShopScreenFarm::~ShopScreenFarm() {
  // A shop closed while enabled (the program ends, a game is dropped) never hears on_disable.
  set_shop_farm_enabled(false);
  if (balloon_) balloon_->remove_from_parent();
  input_->remove_from_parent();
}

void ShopScreenFarm::on_to_town() {
  // Set for TownScreen::on_enable, which reads it to know that the shop should not open again
  // after a day.
  went_to_town_ = true;
  lumora_screen_system()->pop_screen();
}

void ShopScreenFarm::start_now_() {
  if (!start_day_) return;
  // This object must outlive the pop, because the callback called next is its own member.
  lumora_screen_system()->pop_screen();
  start_day_();
}

void ShopScreenFarm::on_start_day() {
  if (shop_.remind_first_vegetation) shop_.remind_first_vegetation();
  // Until the game has this mark the button starts nothing, whatever the reminder above did.
  if (!game_->has_mark("first_vegetation")) return;
  if (balloon_) {
    balloon_->remove_from_parent();
    balloon_.reset();
  }
  // The stock is read before the quest step, as the player saw it.
  const bool warnings_on = game_warnings_option();
  std::string warning;
  if (warnings_on) {
    std::shared_ptr<Farm> farm = game_->get_current_farm();
    if (farm) warning = start_day_warning(read_farm_stock(*game_, *farm), true);
  }
  // Runs before the warning is shown, and accepting the warning goes straight to start_now_, so
  // the step is not repeated for the same press.
  if (std::shared_ptr<SimpleTown> town = game_->get_current_town())
    town->quest_manager().check_quest_items("befor_start_day");
  if (!warning.empty() && opened_from_road().message) {
    // Cleared first so that an earlier answer cannot count for this window. The callback only
    // stores the answer; on_enable acts on it.
    warning_accepted_ = false;
    warning_ = opened_from_road().message(app_, 1, warning, [this](int result) { warning_accepted_ = result == 1; });
    lumora_screen_system()->push_modal_screen(warning_.get());
    return;
  }
  start_now_();
}

void ShopScreenFarm::on_enable() {
  BasicScreen::on_enable();
  set_shop_farm_enabled(true);  // the farm's ridges can be picked in the visual property editor
  if (shop_.show_tips) shop_.show_tips(true);
  // With a slot pending, the window pointers and the warning's answer are left as they are for a
  // later call.
  if (session_->get_pending_slot() != -1) return;
  // A medal pointer left set would make on_calculate return early on every pass.
  game_menu_.reset();
  medal_screen_.reset();
  if (session_->is_exit_requested()) {
    lumora_screen_system()->pop_screen();
    return;
  }
  // A refused warning simply leaves the player in the shop, without a rebuild of the panel.
  if (warning_) {
    warning_.reset();
    if (warning_accepted_) start_now_();
    return;
  }
  // The rebuild is left to on_calculate, which gets to it only as the top screen and with no medal
  // or menu window to open first.
  refresh_pending_ = true;
}

void ShopScreenFarm::on_disable() {
  BasicScreen::on_disable();
  // Covered by a window: the shop's tips stay under its shade, out of sight.
  if (shop_.show_tips) shop_.show_tips(false);
  if (balloon_) {
    balloon_->remove_from_parent();
    balloon_.reset();
  }
  set_shop_farm_enabled(false);
}

void ShopScreenFarm::on_calculate() {
  BasicScreen::on_calculate();
  if (shop_.update) shop_.update(dt_);
  if (medal_screen_ || !is_top_screen(*this)) return;
  if (std::shared_ptr<Medal> medal = take_gained_medal(session_, *game_)) {
    if (opened_from_road().medal) {
      medal_screen_ = opened_from_road().medal(session_, medal);
      lumora_screen_system()->push_modal_screen(medal_screen_.get());
      return;
    }
  }
  if (shop_.menu_requested && shop_.menu_requested()) {
    // Cleared even when no menu can be made, or the same request would be met again on every pass.
    shop_.clear_menu_request();
    if (opened_from_road().game_menu) {
      game_menu_ = opened_from_road().game_menu(session_);
      lumora_screen_system()->push_modal_screen(game_menu_.get());
      return;
    }
  }
  game_->get_tutorial_manager().show_next(session_, "shop_" + game_->get_current_location().name);
  if (refresh_pending_) {
    refresh_pending_ = false;
    if (shop_.rebuild) shop_.rebuild();
  }
  if (!balloon_ && game_->has_mark("first_vegetation")) {
    balloon_countdown_ -= dt_;
    // From day 3 on no balloon is made and the countdown just runs on below zero.
    if (balloon_countdown_ <= 0.0f && game_->get_day() < 3) {
      balloon_countdown_ = balloon_period_;
      show_start_day_balloon_();
    }
  }
}

void ShopScreenFarm::show_start_day_balloon_() {
  lumora::LumoraPropertyHolder holder(skin_path() + "/show_start_tt", lumora::lang_property_manager_id);
  balloon_ = make_text_balloon("root/tutorial/@start_day_baloon", holder.get_value("font", ""),
                               holder.get_color("color", Nimb::Color(0, 0, 0, 255)), 800);
  control()->add_child(balloon_.get());
  // Above the button it names, its tail down at the middle of the button's top edge.
  const math::Point2I at = start_day_button_->position();
  // A button at x 600 that is 100 wide puts the tail at x 650.
  place_balloon(*balloon_, at.x() + start_day_button_->dimensions().width() / 2, at.y(), kBalloonXOffset);
}

}  // namespace green_vale
}  // namespace zorel
