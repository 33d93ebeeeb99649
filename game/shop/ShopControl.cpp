/*
 * Runs the farm picture of the shop: rebuild() creates the location's entries, process_event()
 * turns pointer moves into hover changes and presses into click_item(), and that either lets the
 * entry act by itself or opens a pop-up. A confirmed purchase comes back through buy_item(), which
 * also closes the pop-up. Entries are owned by items_, while hovered_ and ridges_item_ merely
 * point into it and must be reset whenever it is cleared. Callbacks that can outlive this control
 * test alive_ before they touch it.
 */
#include "game/shop/ShopControl.h"

#include <string>
#include <vector>

#include "core/TextConvert.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Node.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/app/TextLists.h"
#include "game/farm/Farm.h"
#include "game/farm/MarksObstacleObject.h"
#include "game/hud/ItemStatControl.h"
#include "game/items/VisualObject.h"
#include "game/hud/WhetherTimeControl.h"
#include "game/pests/ComeUpControlFromPointController.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/BuyWaterControl.h"
#include "game/shop/ControlSnapshot.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopItemOnClickControl.h"
#include "game/shop/ShopItemRegistry.h"
#include "game/shop/ShopText.h"

namespace zorel {
namespace green_vale {

namespace {

const float shop_popup_duration = 0.15f;
const char* const popup_frame_path = "root/buy_shop_item_screen/rubber_back";

// Weather 1 loads the sun picture and 2 the rain picture; other values give null, which on_draw()
// skips.
std::unique_ptr<Nimb::Image> weather_picture(const std::string& location, int weather) {
  if (weather == 1) return ResourceManager::instance().load_image("data/game/farms/" + location + "_sun");
  if (weather == 2) return ResourceManager::instance().load_image("data/game/farms/" + location + "_rain");
  return nullptr;
}

}  // namespace

ShopControl::ShopControl(lumora::Control& parent, Farm& farm)
    : lumora::Control(&parent, "", lumora::Control::lang_manager_id),
      farm_(&farm),
      stat_panel_(std::make_unique<ItemStatControl>(this, farm.game())),
      weather_dial_(std::make_unique<WhetherTimeControl>(this, "root/game_screen/whether_time_ctrl")) {
  weather_dial_->set_small(true);
  weather_picture_ = weather_picture(farm.location(), farm.weather());
  background_ = ResourceManager::instance().get_image(farm.location(), "data/game/farms/" + farm.location());
  // The size has to be known before the control is centred in its parent: a picture 800 wide in a
  // parent 1024 wide is placed at x 112. Without a picture the dimensions are left as they were.
  if (background_) set_dimensions(math::Dimensions2I(background_->GetWidth(), background_->GetHeight()));
  const math::Dimensions2I outer = parent.dimensions(), own = dimensions();
  set_position(math::Point2I((outer.width() - own.width()) / 2, (outer.height() - own.height()) / 2));
  rebuild();
  // Set after rebuild(), so the balloons built there are made before this mark changes.
  if (game().get_day() > 0) game().set_mark("first_vegetation");
}

ShopControl::~ShopControl() {
  // Pop-ups and balloons go before the entries whose callbacks they hold.
  buy_water_balloon_.reset();
  sell_products_balloon_.reset();
  first_vegetation_balloon_.reset();
  popup_.reset();
  hovered_ = nullptr;
  ridges_item_ = nullptr;
  items_.clear();
  controllers_.clear();
  weather_dial_.reset();
  stat_panel_.reset();
}

Game& ShopControl::game() const { return *farm_->game(); }

// Entries appear in the order of the location's list, which also decides who is drawn first and
// who is hit first. A location without the list still gets its dial and balloons, just no entries.
// An open pop-up is not closed here, which is why its buy action must cope with an entry that has
// gone.
void ShopControl::rebuild() {
  items_.clear();
  hovered_ = nullptr;
  ridges_item_ = nullptr;
  farm_->marks_obstacle().update(0);
  lumora::xml::NodePtr node = location_config(farm_->location()).find_node("farm/shop/buy");
  const lumora::xml::Attribute* list = node ? node->attribute("items") : nullptr;
  if (list) {
    std::string text;
    to_narrow(list->value().c_str(), text);
    std::vector<std::string> names;
    split_list(names, text.c_str());
    for (const std::string& name : names) {
      std::shared_ptr<ShopItem> item = game().get_shop_items().create(name);
      // Names the registry does not know and entries not visible at present are left out, so
      // items_ can be shorter than the list.
      if (!item || !item->is_visible(game())) continue;
      items_.push_back(item);
      item->create_controls(*this);
      // The first ridges entry in the list is kept; later ones do not replace it.
      if (!ridges_item_) ridges_item_ = dynamic_cast<RidgesShopItem*>(item.get());
    }
  }
  weather_dial_->set_weather(farm_->weather());
  build_first_vegetation_balloon();
  build_sell_products_balloon();
  build_buy_water_balloon();
}

void ShopControl::update(float dt) {
  stat_panel_->update(dt);
  // An entry reports whether its look changed, and only then is a redraw asked for.
  for (const auto& item : items_)
    if (item->update(dt)) mark_dirty();
  update_controllers(controllers_, dt);
  blink_first_vegetation_(dt);
  farm_->marks_obstacle().update(dt);
}

// Where entries overlap, the earliest in the list wins. The pointer returned is valid until the
// next rebuild().
ShopItem* ShopControl::item_at(const math::Point2I& point) const {
  for (const auto& item : items_)
    if (item->hit_test(point)) return item.get();
  return nullptr;
}

// The order of the tests matters: on_select() runs even for an unavailable entry, and a true
// result means the entry dealt with the click itself. After that the entry's own content is
// preferred, and the standard buy control is made only for an entry that has a picture but no
// content.
void ShopControl::click_item(ShopItem* item, const math::Point2I& point) {
  if (!item || item->on_select(*this) || item->is_unavailable()) return;
  std::shared_ptr<lumora::Control> content = item->create_buy_control();
  if (content) {
    if (dynamic_cast<BuyWaterControl*>(content.get())) {
      // The gardener found the water trade: its tip is done with for good.
      GameServices::get().set_user_flag(game().get_session(), "buy_water");
      remove_buy_water_balloon();
    }
    if (auto* on_click = dynamic_cast<ShopItemOnClickControl*>(content.get())) {
      on_click->set_on_close(guarded_close_());
    }
  } else if (item->image()) {
    const std::wstring price = shop_price_text("root/shop_screen_farm/buy_item_price/@text", shop_price_digits(item->price()));
    auto buy = std::make_shared<BuyShopItemControl>(item->image(), item->name(), price, item->description());
    // With too little money the pop-up still opens, but no buy action is set. A price of 50 needs
    // at least 50 in hand.
    if (item->price() <= game().get_money()) {
      // The entry may be gone (a rebuild) before the player confirms.
      std::weak_ptr<ShopItem> chosen;
      // Only the list holds the owning pointer, so the plain one is matched against it to get a
      // weak one. An entry not in the list leaves chosen empty, and buying then does nothing.
      for (const auto& held : items_)
        if (held.get() == item) chosen = held;
      std::weak_ptr<bool> alive = alive_;
      buy->set_on_buy([this, alive, chosen] {
        // The lock also keeps the entry alive during buy_item(), even if the purchase leads to a
        // rebuild.
        std::shared_ptr<ShopItem> still = chosen.lock();
        if (!alive.expired() && still) buy_item(still.get());
      });
    }
    buy->set_on_cancel(guarded_close_());
    content = buy;
  } else {
    // Nothing to offer: the click does nothing, and a pop-up already open stays.
    return;
  }
  open_popup_(content, point);
}

// The closure holds a weak pointer to alive_, which expires when this control is destroyed; only
// then is the captured this unusable, so it is tested first.
std::function<void()> ShopControl::guarded_close_() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive] {
    if (!alive.expired()) close_buy_popup();
  };
}

// Centres the pop-up on the farm picture, then hides it while a snapshot of it grows from the
// clicked point. The controller's end callback shows the real control.
void ShopControl::open_popup_(std::shared_ptr<lumora::Control> content, const math::Point2I& point) {
  popup_ = std::make_shared<lumora::Tooltip>(popup_frame_path, lumora::Control::common_manager_id);
  popup_->set_content(std::move(content));
  const math::Dimensions2I own = dimensions(), frame = popup_->dimensions();
  // The frame is measured after its content is set. One 300 wide in a shop 800 wide goes to x 250.
  popup_->set_position(math::Point2I((own.width() - frame.width()) / 2, (own.height() - frame.height()) / 2));
  add_child(popup_.get());
  popup_point_ = point;
  // Taken before hide(), so that the picture shows the pop-up as it will appear.
  std::shared_ptr<Nimb::MemoryImage> picture = snapshot_control(*popup_);
  popup_->hide();
  // The callback holds the pop-up weakly, so the animation neither keeps a replaced pop-up alive
  // nor shows it again.
  std::weak_ptr<lumora::Tooltip> shown = popup_;
  controllers_.push_back(std::make_shared<ComeUpControlFromPointController>(
      picture, point, popup_->position(), popup_->dimensions(), shop_popup_duration,
      [shown] {
        if (auto frame = shown.lock()) frame->set_visible(true);
      },
      this, false));
}

void ShopControl::close_buy_popup() {
  // Once removed, the pop-up has no parent, so a second close starts no second animation.
  if (!popup_ || !popup_->parent()) return;
  std::shared_ptr<Nimb::MemoryImage> picture = snapshot_control(*popup_);
  controllers_.push_back(std::make_shared<ComeUpControlFromPointController>(
      picture, popup_point_, popup_->position(), popup_->dimensions(), shop_popup_duration, nullptr, this, true));
  // The pop-up is detached but popup_ keeps it, so a button whose callback led here is not
  // destroyed while that callback is still running. popup() therefore stays non-null after a
  // close.
  popup_->remove_from_parent();
}

// The pop-up closes after the purchase whatever buy() did.
void ShopControl::buy_item(ShopItem* item) {
  item->buy();
  close_buy_popup();
}

bool ShopControl::menu_pressed() const { return stat_panel_->menu_pressed(); }

void ShopControl::clear_menu_pressed() { stat_panel_->clear_menu_pressed(); }

lumora::EventAcceptResult ShopControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::PositionEvent*>(&event) || dynamic_cast<lumora::SelectPressEvent*>(&event);
}

lumora::EventProcessResult ShopControl::process_event(lumora::events::Event& event) {
  // An event that already has an acceptor is ignored, so it neither changes the hover nor clicks
  // an entry.
  if (event.acceptor()) return false;
  ShopHost& host = shop_host();
  if (auto* move = dynamic_cast<lumora::PositionEvent*>(&event)) {
    const math::Point2I p = move->cursor_position();
    ShopItem* item = item_at(p);
    // Leaving comes before entering. Moving from entry A to B sets cursor mode 1, deactivates A,
    // activates B and then takes B's cursor; moving off A to bare ground stops after the first two
    // steps, with hovered_ null.
    if (item != hovered_ && hovered_) {
      host.set_cursor_mode(1);
      hovered_->deactivate();
      hovered_ = nullptr;
      mark_dirty();
    }
    if (item && item != hovered_) {
      item->activate();
      hovered_ = item;
      mark_dirty();
    }
    if (hovered_) {
      hovered_->on_hover(p);
      // The hit is tested again because on_hover() has run in between and may have changed the
      // entry.
      if (hovered_->hit_test(p)) host.set_cursor_mode(hovered_->cursor_mode());
    }
  } else if (auto* press = dynamic_cast<lumora::SelectPressEvent*>(&event)) {
    host.set_cursor_mode(1);
    const math::Point2I p = press->cursor_position();
    if (ShopItem* item = item_at(p)) click_item(item, p);
  }
  return false;
}

// Painted from back to front: entries cover the scenery and the marks picture, and the controllers
// come last so that a growing or shrinking pop-up picture lies over the entries.
void ShopControl::on_draw(Nimb::Graphics* g) {
  if (background_) g->DrawImage(background_, 0, 0);
  if (weather_picture_) g->DrawImage(weather_picture_.get(), 0, 0);
  // The farm's scenery stands where the field shows it; the items draw what the shop sells.
  for (VisualObject* piece : farm_->scenery()) piece->draw(g);
  MarksObstacleObject& marks = farm_->marks_obstacle();
  if (Nimb::Image* picture = marks.image()) {
    const math::Point2I at = marks.current_position();
    g->DrawImage(picture, at.x(), at.y());
  }
  for (const auto& item : items_) item->draw(*g);
  draw_controllers(controllers_, *g);
}

}  // namespace green_vale
}  // namespace zorel
