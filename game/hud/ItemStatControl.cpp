/*
 * Keeps the panel in step with the game by two routes. Water and product counts are pushed by
 * inventory listeners, while money, day, level, experience and helper are polled in on_calculate,
 * which marks the panel dirty on a difference. Water, products and money all end in set_number_,
 * which skips equal text and starts a particle burst when an older number is replaced. update
 * leaves farm_stepped_ for the next on_calculate, so flying effects cause redrawing only while
 * they move. The constructor has to style the numbers before it first fills them.
 */
#include "game/hud/ItemStatControl.h"

#include <algorithm>
#include <map>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/app/NumberFormat.h"
#include "game/app/Options.h"
#include "game/farm/EffectsObject.h"
#include "game/farm/Farm.h"
#include "game/hud/ImageSpotProp.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/ProgressAnimSpot.h"
#include "game/hud/QuestScreen.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/session/QuestInfoStore.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/towns/Town.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kPanel = "root/game_screen/item_stat";
const char* const kLang = lumora::lang_property_manager_id;
// The common skin's bursts over the numbers that change.
const char* const kWaterBurst = "root/particles/water-changes";
const char* const kProductsBurst = "root/particles/products-changes";
const char* const kMoneyBurst = "root/particles/money-changes";

// Keys, by virtual-key code.
enum : int { kKeyC = 67, kKeyE = 69, kKeyM = 77, kKeyR = 82, kKeyZ = 90 };

// Asked only while the panel is built, for the background and the money caption, so a panel does
// not follow a later change of location.
bool at_crystals(const Game& game) { return game.get_current_location().name == kCrystalLocation; }


}  // namespace

// The panel's parts that need only be built and drawn.
struct ItemStatControl::Impl {
  // These holders point at the panel's own number spots. impl_ is the panel's last member and so
  // is destroyed first, which takes the holders away before the spots they place.
  std::unique_ptr<lumora::PropertySpotHolder> water_holder, product_holder, money_holder;
  std::unique_ptr<lumora::TextSpotProp> day_count;
  // Both portraits are built at once; on_draw picks one by whether the game has a helper.
  std::unique_ptr<ImageSpotProp> girl, girl_with_helper;
  std::unique_ptr<lumora::TextSpotProp> money_title, storage_title, water_title, day_title;
  // Null until the end of the panel's constructor, hence the check in set_number_.
  std::unique_ptr<lumora::StaticParticles> particles;
  std::unique_ptr<lumora::StringPushButton> menu_button, quest_button;
  std::unique_ptr<ProgressAnimSpot> experience_bar;
  std::unique_ptr<StatViewButton> view_button;
  // Bursts counted by skin path, such as root/particles/money-changes; a path without an entry has
  // had none.
  std::map<std::string, int> bursts;
};

// ---- the view button

ItemStatControl::StatViewButton::StatViewButton(lumora::Control* parent)
    : lumora::Control(parent, std::string(), kLang) {
  holder_ = std::make_unique<lumora::PropertyControlHolder>(this, kPanel + "/view_button", kLang);
  set_hand_cursor();
}

ItemStatControl::StatViewButton::~StatViewButton() = default;

lumora::EventAcceptResult ItemStatControl::StatViewButton::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::SelectPressEvent*>(&event) != nullptr;
}

lumora::EventProcessResult ItemStatControl::StatViewButton::process_event(lumora::events::Event& event) {
  // Every control is offered every press: only one on the button that no control above took
  // is the button's. The panels of the screens under the farm day, and a pop-up's sheet over
  // it, would otherwise open a level panel of their own with the same press.
  auto* press = dynamic_cast<lumora::SelectPressEvent*>(&event);
  if (press == nullptr || event.acceptor() != nullptr || !contains_point(press->cursor_position())) return false;
  // A press on the area is used up even when no click function is set.
  if (click_) click_();
  return true;
}

// ---- the panel

ItemStatControl::ItemStatControl(lumora::Control* parent, Game* game)
    : lumora::Control(parent, kPanel, kLang), game_(game), impl_(std::make_unique<Impl>()) {
  // The temporary Water and Product only pick the inventory. The pointers lead into the game,
  // which has to outlive the panel.
  water_inventory_ = &game_->get_inventory_for(Water());
  product_inventory_ = &game_->get_inventory_for(Product());
  lumora::Skin* main = lumora::skin();
  background_ = main ? main->find_image(at_crystals(*game_) ? "root/stat_back_loc5" : "root/stat_back") : nullptr;
  Impl& d = *impl_;
  d.water_holder = std::make_unique<lumora::PropertySpotHolder>(&water_count_, this, kPanel + "/water_count", false, kLang);
  d.product_holder =
      std::make_unique<lumora::PropertySpotHolder>(&product_count_, this, kPanel + "/product_count", false, kLang);
  d.money_holder = std::make_unique<lumora::PropertySpotHolder>(&money_count_, this, kPanel + "/money_count", false, kLang);
  d.day_count = std::make_unique<lumora::TextSpotProp>(this, kPanel + "/day_count", std::string(), kLang, kLang);
  d.girl = std::make_unique<ImageSpotProp>(this, kPanel + "/girl", "common");
  d.girl_with_helper = std::make_unique<ImageSpotProp>(this, kPanel + "/girl_with_helper", "common");
  const std::string money_caption = at_crystals(*game_) ? "root/stats/@crystals_title" : "root/stats/@money_title";
  d.money_title = std::make_unique<lumora::TextSpotProp>(this, kPanel + "/money_title", money_caption, kLang, kLang);
  d.storage_title =
      std::make_unique<lumora::TextSpotProp>(this, kPanel + "/storage_title", "root/stats/@storage_title", kLang, kLang);
  d.water_title =
      std::make_unique<lumora::TextSpotProp>(this, kPanel + "/water_title", "root/stats/@water_title", kLang, kLang);
  d.day_title = std::make_unique<lumora::TextSpotProp>(this, kPanel + "/day_title", "root/stats/@day_title", kLang, kLang);
  for (lumora::TextSpotProp* caption : {d.day_count.get(), d.money_title.get(), d.storage_title.get(),
                                        d.water_title.get(), d.day_title.get()})
    if (caption->spot()) caption->spot()->set_align(1);
  d.menu_button = std::make_unique<lumora::StringPushButton>(this, kPanel + "/menu", "root/button_styles/menu_small");
  d.menu_button->set_label(lumora::skin_text("root/button/game_menu/@label"));
  // The click only raises a flag, which stays up until clear_menu_pressed is called.
  d.menu_button->set_on_click([this] { menu_pressed_ = true; });
  d.quest_button =
      std::make_unique<lumora::StringPushButton>(this, kPanel + "/quest_button", "root/button_styles/quest_small");
  d.quest_button->set_label(quest_label_);
  d.quest_button->set_on_click([this] { open_quests(); });
  d.experience_bar = std::make_unique<ProgressAnimSpot>(this, "experience_progress");
  d.view_button = std::make_unique<StatViewButton>(this);
  d.view_button->set_click([this] { open_level_up(); });
  // The returned ids are needed to take the listeners off again in the destructor.
  water_listener_ = water_inventory_->add_listener([this](InventoryManager&) { refresh_water(); });
  product_listener_ = product_inventory_->add_listener([this](InventoryManager&) { refresh_products(); });
  {
    lumora::LumoraPropertyHolder exp(kPanel + "/exp", kLang);
    experience_pos_ = exp.get_position("position", experience_pos_);
    experience_size_ = exp.get_dimensions("dimensions", experience_size_);
  }
  d.experience_bar->set_value(experience_fraction_());
  d.experience_bar->set_bar_image(ResourceManager::shared_instance()->get_image("common", "data/game/level_up/exp_progress"));
  struct Number {
    lumora::StringSpot* spot;
    lumora::PropertySpotHolder* holder;
  };
  // The three numbers share one styling pass: each property is applied now, and its setter is also
  // handed over as the updater.
  for (const Number& n : {Number{&water_count_, d.water_holder.get()}, Number{&product_count_, d.product_holder.get()},
                          Number{&money_count_, d.money_holder.get()}}) {
    lumora::StringSpot* spot = n.spot;
    // The spot pointer is captured by value because n is gone after this pass, while the updater
    // may be called later. An unknown font id leaves the font as it was.
    const auto set_font = [spot](const std::string& id) {
      lumora::Skin* main = lumora::skin();
      if (Nimb::Font* font = main ? main->find_font(id) : nullptr) spot->set_font(font);
    };
    set_font(n.holder->get_value("font", "root/button/shop/font",
                                 properties::make_property_value_updater<const std::string&>(set_font)));
    spot->set_color(n.holder->get_color("color", Nimb::Color(0, 0, 0, 255),
                                        properties::make_property_value_updater<const Nimb::Color&>(
                                            [spot](const Nimb::Color& c) { spot->set_color(c); })));
    spot->set_rotation(n.holder->get_float(
        "angle", 0.0f, properties::make_property_value_updater<float>([spot](float a) { spot->set_rotation(a); })));
    spot->set_centered();
  }
  // The first fill comes after the fonts, because set_number_ sizes each spot by its text. The
  // spots are still empty here, so nothing bursts.
  refresh_water();
  refresh_products();
  refresh_money_();
  refresh_day_();
  d.particles = std::make_unique<lumora::StaticParticles>(this);
  d.particles->set_dimensions(math::Dimensions2I(200, 600));
  d.particles->set_position(math::Point2I(0, 0));
  d.particles->set_self_timed(true);
}

ItemStatControl::~ItemStatControl() {
  // The listeners capture this, and the inventories belong to the game: left in place, they would
  // call into a destroyed panel.
  water_inventory_->remove_listener(water_listener_);
  product_inventory_->remove_listener(product_listener_);
}

const std::wstring& ItemStatControl::day_text() const { return impl_->day_count->spot()->text(); }

int ItemStatControl::bursts(const std::string& element) const {
  auto found = impl_->bursts.find(element);
  return found == impl_->bursts.end() ? 0 : found->second;
}

void ItemStatControl::make_bursts_ready_to_draw() const {
  lumora::Skin* skin = lumora::common_skin();
  if (!skin) return;
  for (const char* burst : {kWaterBurst, kProductsBurst, kMoneyBurst})
    make_ready_to_draw(skin->image_by_path(burst).get());
}

// Puts new text in a number and starts a burst if it replaced an older one. Going from "7" to "8"
// counts one burst; going from empty to "7" counts none, so opening a screen stays quiet.
void ItemStatControl::set_number_(lumora::StringSpot& spot, const std::wstring& text, const char* burst) {
  if (spot.text() == text) return;
  const bool first = spot.text().empty();
  spot.set_text(text);
  spot.set_dimensions(spot.text_size());
  mark_dirty();
  if (first) return;
  ++impl_->bursts[burst];
  if (impl_->particles) impl_->particles->spawn(burst, spot.position());
}

// Shows the count alone or with the capacity: 12 of 50 gives "12/50" when show_capacity is on and
// there is a farm, otherwise "12".
void ItemStatControl::refresh_water() {
  std::wstring text = std::to_wstring(water_inventory_->count(Water()));
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  if (lumora::config_keys::show_capacity.get() != 0 && farm)
    text += L"/" + std::to_wstring(farm->water_storage_capacity());
  set_number_(water_count_, text, kWaterBurst);
}

void ItemStatControl::refresh_products() {
  // The group may be missing, which counts as 0 products.
  InventoryGroup* group = product_inventory_->find_group("product");
  std::wstring text = std::to_wstring(group ? group->total_count() : 0);
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  if (lumora::config_keys::show_capacity.get() != 0 && farm)
    text += L"/" + std::to_wstring(farm->product_storage_capacity());
  set_number_(product_count_, text, kProductsBurst);
}

// Money has no listener here, so on_calculate calls this each time; comparing the plain number
// first avoids formatting text for nothing. last_money_ starts at -1, so a sum of 0 is still shown
// the first time.
void ItemStatControl::refresh_money_() {
  const int money = game_->get_money();
  if (money == last_money_) return;
  last_money_ = money;
  set_number_(money_count_, format_thousands(money, lumora::skin_text("root/delimiter/@text")), kMoneyBurst);
}

void ItemStatControl::refresh_day_() {
  // Day 0 is shown as day 1.
  const int day = std::max(1, game_->get_day());
  if (day == last_day_) return;
  last_day_ = day;
  lumora::TextSpot* spot = impl_->day_count->spot();
  spot->set_text(std::to_wstring(day));
  spot->set_dimensions(math::Dimensions2I(80, 30));
  mark_dirty();
}

// Blinks the quest glyph between q and w while there is news. With dt 0.1 the 0.2 runs out on the
// second step, so the glyph flips on every second step. Leftover time is dropped, and a long step
// flips it once at most.
void ItemStatControl::update(float dt) {
  farm_stepped_ = true;
  const std::wstring quest_label_before = quest_label_;
  const bool news = game_->get_quest_info().changed();
  if (news) {
    blink_time_ -= dt;
    if (blink_time_ <= 0.0f && quest_label_ == L"q") {
      quest_label_ = L"w";
      blink_time_ = 0.2f;
    }
    // Cannot undo the change just made above, because that refilled the timer.
    if (blink_time_ <= 0.0f && quest_label_ == L"w") {
      quest_label_ = L"q";
      blink_time_ = 0.2f;
    }
  } else if (quest_label_ == L"w") {
    quest_label_ = L"q";
  }
  // The label is drawn again only when it changes: every update would render its pictures anew.
  if (impl_->quest_button && quest_label_ != quest_label_before) impl_->quest_button->set_label(quest_label_);
}

// How far the player is from this level's threshold to the next. With thresholds 100 and 300 and
// 150 experience it is 50 / 200 = 0.25. Equal thresholds give a full bar, which avoids a division
// by zero, and the result is held within 0 to 1.
float ItemStatControl::experience_fraction_() const {
  const int level = game_->get_level();
  const int from = game_->get_exp_levels().threshold_of(level);
  const int to = game_->get_exp_levels().threshold_of(level + 1);
  const float value =
      to != from ? static_cast<float>(game_->get_experience() - from) / static_cast<float>(to - from) : 1.0f;
  return std::min(1.0f, std::max(0.0f, value));
}

void ItemStatControl::on_calculate(float dt) {
  lumora::Control::on_calculate(dt);
  refresh_money_();
  refresh_day_();
  Shown now;
  now.level = game_->get_level();
  now.experience = experience_fraction_();
  now.helper = game_->get_helper() != nullptr;
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  now.effects = farm && !farm->effects().empty();
  // Flying effects move on every step of the farm while they last, and the step after leaves
  // them gone; while the farm stands they stand too.
  if (now != shown_ || (now.effects && farm_stepped_)) mark_dirty();
  shown_ = now;
  impl_->experience_bar->set_value(now.experience);
  // Cleared after use, so one farm step gives one redraw for effects.
  farm_stepped_ = false;
}

lumora::StringPushButton& ItemStatControl::menu_button() const { return *impl_->menu_button; }

void ItemStatControl::open_quests() {
  GameSession* session = game_->get_session();
  if (session == nullptr) return;
  if (std::shared_ptr<User> user = session->get_user()) user->set_flag("quest_button_tt");
  // The screen system gets a plain pointer while the panel keeps ownership. The assignment also
  // destroys the journal opened before.
  quest_screen_ = std::make_unique<QuestScreen>(session->get_app(), game_);
  session->get_app()->farm_screen_system().push_modal_screen(quest_screen_.get());
}

void ItemStatControl::open_level_up() {
  GameSession* session = game_->get_session();
  if (session == nullptr) return;
  level_up_screen_ = std::make_unique<LevelUpScreen>(session, 1);
  session->get_app()->farm_screen_system().push_modal_screen(level_up_screen_.get());
}

// Measured on the portrait without the helper even while the other one is drawn, so the target
// does not depend on the helper. An origin of (10, 20) and a spot at (5, 6) sized 80 by 100 give
// (55, 76).
math::Point2I ItemStatControl::girl_center() {
  const lumora::ImageSpot& spot = impl_->girl->spot();
  const math::Point2I origin = absolute_position();
  girl_center_ = math::Point2I(origin.x() + spot.position().x() + spot.dimensions().width() / 2,
                               origin.y() + spot.position().y() + spot.dimensions().height() / 2);
  return girl_center_;
}

// No half size is added: the number spot is centered, so its position is already the middle.
math::Point2I ItemStatControl::money_center() const {
  const math::Point2I origin = absolute_position();
  return math::Point2I(origin.x() + money_count_.position().x(), origin.y() + money_count_.position().y());
}

lumora::EventAcceptResult ItemStatControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::KeyPressEvent*>(&event) != nullptr;
}

lumora::EventProcessResult ItemStatControl::process_event(lumora::events::Event& event) {
  // A key another control took is ignored; a key handled here is still reported as not taken, so
  // others can see it.
  if (event.acceptor() != nullptr) return false;
  if (auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event)) on_key_(key->key_code());
  return false;
}

void ItemStatControl::on_key_(int key) {
  // This key works without cheats. The counts are refreshed by hand because no inventory has
  // changed and the listeners stay silent.
  if (key == kKeyC) {
    lumora::config_keys::show_capacity.set(lumora::config_keys::show_capacity.get() == 0 ? 1 : 0);
    refresh_water();
    refresh_products();
    return;
  }
  // The keys below change the game and need cheats: E and M add 100 experience or money, Z sets
  // money to 0. The panel picks the new values up at its next on_calculate.
  if (!cheats_enabled()) return;
  if (key == kKeyE) game_->add_experience(100);
  if (key == kKeyM) game_->add_money(100);
  if (key == kKeyZ) game_->set_money(0);
  if (key == kKeyR) {
    if (std::shared_ptr<SimpleTown> town = game_->get_current_town()) town->quest_manager().offer_again();
  }
}

void ItemStatControl::on_draw(Nimb::Graphics* g) {
  Impl& d = *impl_;
  if (background_) g->DrawImage(background_, 0, 0);
  (game_->get_helper() ? d.girl_with_helper : d.girl)->draw(g);
  water_count_.draw(g);
  product_count_.draw(g);
  money_count_.draw(g);
  for (lumora::TextSpotProp* text :
       {d.day_count.get(), d.money_title.get(), d.storage_title.get(), d.water_title.get(), d.day_title.get()})
    if (text->spot()) text->spot()->draw(g);
  const int level = game_->get_level();
  d.experience_bar->draw(g);
  lumora::Skin* main = lumora::skin();
  if (Nimb::Font* font = main ? main->find_font("root/font/stat_control_2") : nullptr) {
    // The level is shown one higher than the game's, so 0 reads as 1; the empty delimiter leaves
    // the digits ungrouped.
    const std::wstring text = format_thousands(level + 1, L"");
    // Centres the text on the bar's box, then moves it 44 to the left: x 100, width 120 and text
    // 10 wide give 100 + 60 - 5 - 44 = 111.
    const int x = experience_pos_.x() + experience_size_.width() / 2 - font->StringWidth(text) / 2 - 44;
    const int y = experience_pos_.y() + 18;
    g->SetColor(Nimb::Color(255, 255, 255, 255));
    g->SetFont(font);
    g->DrawString(text, x, y);
  }
  if (std::shared_ptr<Farm> farm = game_->get_current_farm())
    for (const std::shared_ptr<EffectsObject>& effect : farm->effects()) effect->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
