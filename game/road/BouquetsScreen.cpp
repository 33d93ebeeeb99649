/*
 * Runs the bouquet screen from set-up to sale. The constructor builds the controls, lays the held
 * products out as loose flowers and starts the lesson; on_calculate then drives each tick, letting
 * medals and tutorials go ahead of balloons and input. The input handler moves the flowers and
 * calls back into sell_order, advance_tutorial and show_flower_balloon. Lesson progress lives in
 * user flags such as "bouquets", "full_bouquet" and "bouquet_sell_showed", which decide what is
 * shown and whether a completed order sells at once. An order completed before "full_bouquet" is
 * set waits in pending_order_ until the screen is next enabled.
 */
#include "game/road/BouquetsScreen.h"

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/gui/TextSpot.h"
#include "engine/gfx/Graphics.h"
#include "game/app/App.h"
#include "game/state/DifficultParams.h"
#include "game/farm/Farm.h"
#include "game/hud/AutoBouquetLevelControl.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/ItemStatControl.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Product.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/shop/SellProductsControl.h"
#include "game/towns/BouquetItems.h"
#include "game/road/BouquetsScreenInput.h"
#include "game/farm/FarmBouquets.h"
#include "game/hud/RoadKit.h"
#include "game/road/OpenedFromRoad.h"
#include "game/app/TextParameters.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kSkin = "root/bouquets_screen";
const char* const kTutorialProduct = "p_romashka_1";
constexpr float kBackBalloonDelay = 10.0f;

// Answers false when the session has no user, so a missing user looks like one who has not reached
// that step.
bool user_has(GameSession* session, const std::string& flag) {
  std::shared_ptr<User> user = session->get_user();
  return user && user->has_flag(flag);
}

void set_user_flag(GameSession* session, const std::string& flag) {
  if (std::shared_ptr<User> user = session->get_user()) user->set_flag(flag);
}

std::shared_ptr<InventoryItem> make_product(Game& game, const std::string& name) {
  return GameServices::get().create_item(game, name);
}

}  // namespace

// Order matters here: the lesson flags and the daisies come before the table is filled, and the
// table, the product list and the orders must exist before advance_tutorial is called.
BouquetsScreen::BouquetsScreen(GameSession* session)
    : BasicScreen(&road_app(session)->farm_screen_system(), kSkin), session_(session), game_(session->get_game()),
      dt_(road_dt(road_app(session))), show_effect_(this, road_app(session), 0.25f) {
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  next_button_ = std::make_unique<lumora::ImagePushButton>(control(), kSkin + "/next");
  prev_button_ = std::make_unique<lumora::ImagePushButton>(control(), kSkin + "/prev");
  back_button_ = std::make_unique<lumora::StringButton>(control(), kSkin + "/exit", "root/button_styles/normal");
  const char* captions[4][2] = {{"screen_caption", "flower_shop_caption"},
                                {"bouquet_shop_caption", "bouquet_shop_caption"},
                                {"own_basket_caption", "own_basket_caption"},
                                {"bouquet_orders_caption", "bouquet_orders_caption"}};
  // Each pair gives the key of the spot and the key of its text; the first becomes kSkin +
  // "/screen_caption" with kSkin + "/@flower_shop_caption".
  for (int i = 0; i < 4; ++i)
    captions_[i] = std::make_unique<lumora::TextSpotProp>(control(), kSkin + "/" + captions[i][0],
                                                          kSkin + "/@" + captions[i][1], lumora::lang_property_manager_id,
                                                          lumora::lang_property_manager_id);
  // The callback uses area_, which is created further down, so it must not run before the
  // constructor gets there. A sale takes the product's flower off the table as well.
  product_list_ = std::make_unique<SellProductsControl>(game_, [this](std::shared_ptr<Product> product) {
    remove_balloon_(sell_balloon_);
    area_->remove_product(product);
  });
  level_indicator_ = std::make_unique<AutoBouquetLevelControl>(&farm->auto_bouquet_level());
  stat_panel_ = std::make_unique<ItemStatControl>(control(), game_);
  farm->prepare_bouquets();

  lumora::Skin* skin = lumora::skin();
  const bool crystal = game_->get_current_location().name == kCrystalLocation;
  if (skin) background_ = skin->find_image(crystal ? "root/bouquets_screen_loc5/background" : "root/bouquets_screen/background");
  set_alpha(0.0f);
  back_button_->set_on_click([this] { lumora_screen_system()->pop_screen(); });
  next_button_->set_on_click([this] {
    product_list_->next_page();
    product_list_->refresh_slots();
    update_page_buttons_();
  });
  prev_button_->set_on_click([this] {
    product_list_->prev_page();
    product_list_->refresh_slots();
    update_page_buttons_();
  });
  back_button_->set_text(road_text("root/button/back/@label"));

  TutorialManager& tutorials = game_->get_tutorial_manager();
  // Away from the first location, or with tutorials off, the lesson counts as done: no daisies are
  // added, advance_tutorial returns at once, and a completed order is sold without waiting for its
  // tutorial.
  if (game_->get_current_location().name != kFirstLocation || !tutorials.is_enabled()) {
    set_user_flag(session_, "bouquets");
    set_user_flag(session_, "full_bouquet");
  }
  InventoryManager& inventory = GameServices::get().farm_inventory(*farm);
  if (!user_has(session_, "bouquets")) {
    if (std::shared_ptr<InventoryItem> daisy = make_product(*game_, kTutorialProduct)) {
      // Tops the stock up to four and adds nothing beyond that: a player holding 1 gets 3 more,
      // one holding 5 gets none. The count is read once, before the first addition.
      for (int held = inventory.count(*daisy); held < 4; ++held) game_->add_item(make_product(*game_, kTutorialProduct));
    }
  }

  area_ = std::make_shared<BouquetItems>(game_);
  // Without a "product" group the table stays empty, and entries that are not a Product are passed
  // over.
  if (InventoryGroup* products = inventory.find_group("product")) {
    for (const auto& entry : products->items())
      for (const std::shared_ptr<InventoryItem>& item : entry.second)
        if (auto product = std::dynamic_pointer_cast<Product>(item)) area_->add(std::make_shared<ProductBouquetItem>(product));
  }
  // The handler covers the whole control from its origin, so its local points can be compared
  // directly with flower and slot positions.
  input_ = std::make_shared<InputHandler>(this, area_.get());
  input_->set_position(math::Point2I(0, 0));
  input_->set_dimensions(control()->dimensions());
  control()->add_child(input_.get());
  control()->add_child(product_list_.get());

  // Skin points are numbered from 1, so bouquet 0 stands at bp1 and bouquet 2 at bp3. Without a
  // skin they all stand at the origin.
  for (int i = 0; i < farm->bouquets_count(); ++i)
    farm->bouquet(i).set_position(skin ? skin->position(kSkin + "/bouquet_points/bp" + std::to_string(i + 1))
                                       : math::Point2I(0, 0));
  for (const char* id : {"bouquets_1", "bouquets_2", "bouquets_3", "bouquets_4", "auto_fill_bouquet"})
    tutorials.queue("bouquets", id);
  advance_tutorial();
  update_page_buttons_();
  control()->add_child(level_indicator_.get());
  // The listener captures this, so its id is kept and the destructor unregisters it; otherwise an
  // inventory change after the screen is gone would call into a dead object.
  inventory_listener_ = inventory.add_listener([this](InventoryManager&) {
    product_list_->refresh_slots();
    update_page_buttons_();
  });
  product_list_->refresh_slots();
}

// The controls were given to the parent as raw pointers while this class owns them, so they are
// detached here, before the members are destroyed.
BouquetsScreen::~BouquetsScreen() {
  if (std::shared_ptr<Farm> farm = game_->get_current_farm())
    GameServices::get().farm_inventory(*farm).remove_listener(inventory_listener_);
  for (std::shared_ptr<lumora::Tooltip>* balloon : {&flower_balloon_, &sell_balloon_, &back_balloon_}) remove_balloon_(*balloon);
  level_indicator_->remove_from_parent();
  input_->remove_from_parent();
  product_list_->remove_from_parent();
}

// Has to run after anything that can change the number of pages or the current one, as the click
// handlers and the inventory listener do.
void BouquetsScreen::update_page_buttons_() {
  next_button_->set_visible(product_list_->has_next_page());
  prev_button_->set_visible(product_list_->has_prev_page());
}

int BouquetsScreen::shown_price(const FarmBouquets& order) const {
  // What the farm pays for it: the skill and the difficulty factors both apply.
  return Farm::bouquet_payment(*game_, order);
}

// Null until the order has been drawn once, because draw() creates the labels.
lumora::StringSpot* BouquetsScreen::price_label(const FarmBouquets* order) const {
  auto found = price_labels_.find(order);
  return found == price_labels_.end() ? nullptr : found->second.get();
}

// Does nothing for an order without a label. The text is set before the size because the size is
// measured from it, and the label sits 8 units above the order: an order at (100, 200) has its
// price at (100, 192). Without a skin the bare number is shown.
void BouquetsScreen::update_price_label_(const FarmBouquets& order) {
  auto found = price_labels_.find(&order);
  if (found == price_labels_.end()) return;
  lumora::StringSpot& label = *found->second;
  lumora::TextParams params;
  set_text_param(params, L"%price%", shown_price(order));
  lumora::Skin* skin = lumora::skin();
  const std::wstring text = skin ? skin->format_text("root/bouquet/@price", params) : std::to_wstring(shown_price(order));
  label.set_text(text);
  label.set_dimensions(label.text_size());
  label.set_position(math::Point2I(order.position().x(), order.position().y() - 8));
}

// Paints from back to front: background, orders, captions, loose flowers, then prices, so a
// carried flower passes over the orders but under the price labels.
void BouquetsScreen::draw(Nimb::Graphics* g) {
  if (background_) g->DrawImage(background_, 0, 0);
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  // Read once before the loop, so that one pass makes a label for each order. Testing the map
  // inside the loop would stop after the first label. With no orders the map stays empty and the
  // next draw tries again.
  const bool first_draw = price_labels_.empty();
  for (int i = 0; farm && i < farm->bouquets_count(); ++i) {
    const FarmBouquets& order = farm->bouquet(i);
    order.draw(g);
    if (!first_draw) continue;
    auto label = std::make_shared<lumora::StringSpot>();
    lumora::Skin* skin = lumora::skin();
    if (skin) label->set_font(skin->find_font("root/bouquets_shop/font"));
    lumora::LumoraPropertyHolder look("root/bouquets_shop", lumora::lang_property_manager_id);
    label->set_color(look.get_color("color", Nimb::Color(92, 58, 30, 255)));
    // The key is the order's address, so the labels stay valid only while the farm keeps its order
    // objects in place.
    price_labels_[&order] = label;
    update_price_label_(order);
  }
  for (auto& caption : captions_)
    if (caption->spot()) caption->spot()->draw(g);
  area_->draw(g);
  for (auto& label : price_labels_) label.second->draw(g);
}

// The order is still used after submit_bouquet, for the event and the label, so the submission
// must leave the object alive. The label is rewritten because shown_price computes the amount from
// the order's present state.
void BouquetsScreen::sell_order(FarmBouquets* order) {
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  if (!order || !farm) return;
  game_->purge_inventories();
  farm->submit_bouquet(*order);
  game_->get_event_listeners().fire_bouquet_sold(static_cast<void*>(order));
  update_price_label_(*order);
  product_list_->refresh_slots();
  level_indicator_->refresh();
}

void BouquetsScreen::on_escape() { lumora_screen_system()->pop_screen(); }

// Also the point where the screen picks up again after a screen pushed on top of it: a waiting
// order is sold and the finished overlays are released.
void BouquetsScreen::on_enable() {
  BasicScreen::on_enable();
  set_user_flag(session_, "can_buy_water");
  set_user_flag(session_, "sell_prod");
  if (pending_order_) {
    FarmBouquets* order = pending_order_;
    // Cleared before the sale, so that enabling the screen again cannot sell the same order twice.
    pending_order_ = nullptr;
    sell_order(order);
  }
  // on_calculate does nothing while medal_screen_ is set, so this reset is what lets the ticks
  // resume.
  medal_screen_.reset();
  game_menu_.reset();
}

// The menu comes from a hook that may be unset, in which case the call does nothing. The screen
// system gets a raw pointer, so game_menu_ must hold the menu until on_enable lets it go.
void BouquetsScreen::open_game_menu() {
  if (!opened_from_road().game_menu) return;
  game_menu_ = opened_from_road().game_menu(session_);
  lumora_screen_system()->push_modal_screen(game_menu_.get());
}

// Each early return freezes the rest of the tick, including flying flowers and the back balloon's
// timer, while a medal, another screen or a tutorial has the player's attention.
void BouquetsScreen::on_calculate() {
  BasicScreen::on_calculate();
  if (medal_screen_) return;
  if (!is_top_screen(*this)) return;
  if (std::shared_ptr<Medal> medal = take_gained_medal(session_, *game_)) {
    if (opened_from_road().medal) {
      medal_screen_ = opened_from_road().medal(session_, medal);
      lumora_screen_system()->push_modal_screen(medal_screen_.get());
      return;
    }
  }
  if (game_->get_tutorial_manager().show_next(session_, "bouquets")) return;
  // Restores the lesson's hint whenever it is missing. After the lesson the pointer stays null and
  // this call is repeated each tick, but it returns on the "bouquets" flag.
  if (!flower_balloon_) show_flower_balloon(false);
  if (!user_has(session_, "bouquet_sell_showed") && user_has(session_, "full_bouquet")) {
    // Set even when tutorials are off and no balloon appears, because back_balloon_step_ waits for
    // this flag.
    set_user_flag(session_, "bouquet_sell_showed");
    if (game_->get_tutorial_manager().is_enabled()) show_sell_balloon_();
  }
  back_balloon_step_(dt_);
  input_->update(dt_);
}

// Once shown, the balloon stays until a product is sold from the list, whose callback removes it,
// or until the screen is destroyed.
void BouquetsScreen::show_sell_balloon_() {
  remove_balloon_(sell_balloon_);
  lumora::LumoraPropertyHolder holder("root/tutorial/bouquet_screen", lumora::lang_property_manager_id);
  const math::Point2I at = holder.get_position("sell_flower_tt_pos", math::Point2I(0, 0));
  sell_balloon_ = make_balloon_("root/tutorial/@bouquet_show_sell_button");
  sell_balloon_->flip_hor();
  sell_balloon_->flip_ver();
  place_balloon(*sell_balloon_, at.x(), at.y(), 20);
}

// Counts time only while no back balloon is up and the sell hint has had its turn. With a dt of
// 0.5 the balloon appears on the 20th tick, when the sum reaches 10. A press sets the timer back
// to zero, so the wait is measured from the last press.
void BouquetsScreen::back_balloon_step_(float dt) {
  if (back_balloon_ || !user_has(session_, "bouquet_sell_showed")) return;
  back_timer_ += dt;
  if (back_timer_ < kBackBalloonDelay) return;
  back_timer_ = 0.0f;
  back_balloon_ = make_balloon_("root/tutorial/@bouquet_show_back");
  const math::Point2I at = back_button_->position();
  place_balloon(*back_balloon_, at.x() + back_button_->dimensions().width() / 2, at.y(), 20);
}

void BouquetsScreen::on_press() {
  back_timer_ = 0.0f;
  remove_balloon_(back_balloon_);
}

// The parent gets a raw pointer, so the caller must keep the returned one and end the balloon
// through remove_balloon_. Of text_dim just the width is passed on, 300 when the property is
// absent.
std::shared_ptr<lumora::Tooltip> BouquetsScreen::make_balloon_(const std::string& text_key) {
  lumora::LumoraPropertyHolder look("root/tutorial", lumora::lang_property_manager_id);
  const math::Dimensions2I size = look.get_dimensions("text_dim", math::Dimensions2I(300, 200));
  std::shared_ptr<lumora::Tooltip> balloon = make_text_balloon(
      text_key, look.get_value("text_font", ""), look.get_color("text_color", Nimb::Color(255, 255, 255, 255)), size.width());
  control()->add_child(balloon.get());
  return balloon;
}

// Takes the member by reference and leaves it null, which the callers read as "not shown".
// Detaching comes first, while the balloon still exists.
void BouquetsScreen::remove_balloon_(std::shared_ptr<lumora::Tooltip>& balloon) {
  if (!balloon) return;
  balloon->remove_from_parent();
  balloon.reset();
}

// Moves the lesson to the next free slot of the first order, or ends it. Called once by the
// constructor and again after each release of a snapped flower; once "bouquets" is set it has no
// effect.
void BouquetsScreen::advance_tutorial() {
  if (user_has(session_, "bouquets")) return;
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  if (!farm || farm->bouquets_count() == 0) return;
  const FarmBouquets& first = farm->bouquet(0);
  for (int i = 0; i < first.item_count(); ++i) {
    auto wanted = std::dynamic_pointer_cast<ProductBouquetItem>(first.item(i));
    const bool daisy = wanted && wanted->product() && std::string(wanted->product()->name()) == kTutorialProduct;
    // A free slot that wants something other than the daisy cannot be taught, so the lesson and
    // its follow-up hints are marked as done. Slots already filled do not matter, whatever they
    // hold.
    if (!first.placed(i) && !daisy) {
      set_user_flag(session_, "bouquets");
      set_user_flag(session_, "bouquet_sell_showed");
      set_user_flag(session_, "full_bouquet");
      return;
    }
  }
  product_list_->set_enabled(false);
  tutorial_order_ = 0;
  // Steps at least once, then skips filled slots. From -1 an empty order gives slot 0; with slot 0
  // filled, the next call gives slot 1. If slots 0 and 1 were filled on an earlier visit, the
  // first call goes straight to 2.
  do {
    ++tutorial_slot_;
  } while (first.placed(tutorial_slot_));
  // The lesson covers slots 0 to 2, and reaching 3 ends it. Setting both indices to -1 lifts the
  // input handler's limit to a single slot, and the product list works again.
  if (tutorial_slot_ == 3) {
    set_user_flag(session_, "bouquets");
    tutorial_order_ = tutorial_slot_ = -1;
    area_->set_tutorial_flower(nullptr);
    product_list_->set_enabled(true);
    remove_balloon_(flower_balloon_);
    return;
  }
  // Picks the first loose daisy on the table; with none left the pointer stays null and the
  // balloon has no flower to point at.
  BouquetItem* daisy = nullptr;
  for (const std::shared_ptr<BouquetItem>& flower : area_->flowers()) {
    auto* item = dynamic_cast<ProductBouquetItem*>(flower.get());
    if (item && item->product() && std::string(item->product()->name()) == kTutorialProduct) {
      daisy = item;
      break;
    }
  }
  area_->set_tutorial_flower(daisy);
}

// Replaces the current hint: while a flower is carried it points at the slot to fill, otherwise at
// the flower to take. When the target is missing it falls back to the origin. After the lesson it
// just removes the old balloon.
void BouquetsScreen::show_flower_balloon(bool dragging) {
  remove_balloon_(flower_balloon_);
  if (user_has(session_, "bouquets")) return;
  math::Point2I at(0, 0);
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  if (dragging) {
    if (farm && tutorial_order_ >= 0 && tutorial_order_ < farm->bouquets_count()) {
      const FarmBouquets& order = farm->bouquet(tutorial_order_);
      if (std::shared_ptr<BouquetItem> wanted = order.item(tutorial_slot_)) at = order.slot_position(tutorial_slot_);
    }
  } else if (BouquetItem* daisy = area_->tutorial_flower()) {
    at = daisy->position();
  }
  flower_balloon_ = make_balloon_(dragging ? "root/tutorial/@bouquet_drag_to_target" : "root/tutorial/@bouquet_take_flower");
  place_balloon(*flower_balloon_, at.x(), at.y(), 20);
}

}  // namespace green_vale
}  // namespace zorel
