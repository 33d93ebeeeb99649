/*
 * Runs the panel for buying water, by the unit or up to the full store. Prices, stock and money
 * are not kept here: button states and texts are read from the game again on each refresh. Both
 * buy buttons take the same path, from the sound through the purchase to after_purchase_(), which
 * updates the panel, tells the opener and closes last. Places and styles come from property paths
 * below one root, while the wording comes from skin texts that can differ by location.
 */
#include "game/shop/BuyWaterControl.h"

#include <string>
#include <utility>

#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "game/farm/Farm.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Water.h"
#include "game/session/GameRoot.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/ShopText.h"
#include "game/shop/PanelText.h"
#include "game/app/TextParameters.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

// Has no closing slash: the helpers add one before a child's name, and the panel's own properties
// use the path as it stands.
const std::string kBuyWaterPath = "root/controls/buy_water";

// The name picks the button's properties and the label its wording, and the two may differ: the
// exit button uses root/controls/buy_water/exit, but the text root/button/buy_water_exit/@label.
std::unique_ptr<lumora::StringButton> make_button(lumora::Control* panel, const std::string& name,
                                                  const std::string& label, std::function<void()> action) {
  auto button = std::make_unique<lumora::StringButton>(panel, kBuyWaterPath + "/" + name, "root/button_styles/normal");
  button->set_on_click(std::move(action));
  button->set_text(lumora::skin_text("root/button/" + label + "/@label"));
  return button;
}

std::unique_ptr<lumora::PropertySpotHolder> make_spot_holder(lumora::BasicSpot* spot, lumora::Control* panel,
                                                             const std::string& name) {
  return std::make_unique<lumora::PropertySpotHolder>(spot, panel, kBuyWaterPath + "/" + name, false,
                                                      std::string(lumora::lang_property_manager_id));
}

}  // namespace

BuyWaterControl::BuyWaterControl(Game* game, std::function<void()> on_change)
    : game_(game), on_change_(std::move(on_change)) {
  // The actions capture this panel by pointer. The panel owns the buttons, so it must not be
  // copied or moved while they can still call it.
  buy_button_ = make_button(this, "buy", "buy_water", [this] { buy_one(); });
  buy_all_button_ = make_button(this, "buy_all", "buy_water_all", [this] { buy_all(); });
  exit_button_ = make_button(this, "exit", "buy_water_exit", [this] { on_exit(); });
  title_holder_ = make_spot_holder(&title_, this, "title");
  description_holder_ = make_spot_holder(&description_, this, "desc");
  water_holder_ = make_spot_holder(&water_line_, this, "water");
  money_holder_ = make_spot_holder(&money_line_, this, "money");
  panel_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(kBuyWaterPath, std::string(lumora::lang_property_manager_id));
  price_label_ = std::make_unique<lumora::TextSpotProp>(this, kBuyWaterPath + "/water_price", "",
                                                        std::string(lumora::lang_property_manager_id),
                                                        std::string(lumora::lang_property_manager_id));

  // The returned size is applied at once, and the lambda hands any value the updater gives it to
  // the same method.
  set_dimensions(panel_properties_->get_dimensions(
      "dimensions", math::Dimensions2I(400, 300),
      properties::make_property_value_updater<const math::Dimensions2I&>(
          [this](const math::Dimensions2I& d) { set_dimensions(d); })));

  const Nimb::Color white(255, 255, 255);
  bind_font_and_color(*title_holder_, title_, white);
  bind_font_and_color(*description_holder_, description_, white);
  bind_font_and_color(*water_holder_, water_line_, white);
  bind_font_and_color(*money_holder_, money_line_, white);

  // Title and description are set only here, while refresh_texts() looks up the text root anew for
  // the water and money lines.
  title_.set_text(lumora::skin_text(text_root_() + "/@title"));
  description_.set_text(lumora::skin_text(text_root_() + "/@desc"));
  refresh_buttons();
  refresh_texts();
}

BuyWaterControl::~BuyWaterControl() = default;

// The result is put before a text name, so the title is read from root/buy_water_loc5/@title in
// the crystal location and from root/buy_water/@title elsewhere.
std::string BuyWaterControl::text_root_() const {
  return game_->get_current_location().name == kCrystalLocation ? "root/buy_water_loc5" : "root/buy_water";
}

const lumora::TextSpot& BuyWaterControl::price_line() const { return *price_label_->spot(); }

int BuyWaterControl::unit_price() const { return water_unit_price(*game_); }

// Closes at once when the store is full, so a caller with work left to do on the panel uses
// enable_buttons_() instead, as after_purchase_() does.
void BuyWaterControl::refresh_buttons() {
  if (enable_buttons_()) close();
}

// One test serves both buttons: filling up is offered as soon as a single unit can be bought, even
// if the money does not reach for a full store. Fullness is only reported, which leaves the moment
// of closing to the caller.
bool BuyWaterControl::enable_buttons_() {
  const bool can_buy = can_buy_water_unit(*game_);
  buy_button_->set_enabled(can_buy);
  buy_all_button_->set_enabled(can_buy);
  return water_storage_full(*game_);
}

// The close action may take the panel away: after it, nothing of the panel is touched.
void BuyWaterControl::after_purchase_() {
  // Kept in a local, so the decision to close rests on the state right after the purchase,
  // whatever the opener's action does in between.
  const bool full = enable_buttons_();
  refresh_texts();
  if (on_change_) on_change_();
  if (full) close();
}

void BuyWaterControl::refresh_texts() {
  // The parameters pile up from text to text: the price label gets only %price%, the water line
  // also %current% and %total%, and the money line all four.
  TextParams params;
  set_text_param(params, L"%price%", unit_price());
  price_label_->spot()->set_text(lumora::skin_text("root/button/water_price/@label", params));

  // A throwaway unit of water, used only to find the inventory that holds water and to count its
  // stock there.
  Water probe;
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  set_text_param(params, L"%current%", game_->get_inventory_for(probe).count(probe));
  // Without a current farm the capacity is shown as 0.
  set_text_param(params, L"%total%", farm ? farm->water_storage_capacity() : 0);
  water_line_.set_text(lumora::skin_text(text_root_() + "/@water", params));
  water_line_.set_centered();

  set_text_param(params, L"%money%", shop_price_digits(game_->get_money()));
  money_line_.set_text(lumora::skin_text(text_root_() + "/@money", params));
  money_line_.set_centered();
}

// The sound plays first, whatever comes of the purchase, and no result is looked at:
// after_purchase_() reads the game's state afresh, so the panel is right even if nothing was
// bought. That call must stay last, since it may close the panel.
void BuyWaterControl::buy_one() {
  lumora::play_sound("data/sounds/buy_water", false, true);
  buy_water_unit(*game_);
  after_purchase_();
}

// Follows the order of buy_one(); the panel is refreshed and the opener told once for the whole
// purchase, not for each unit.
void BuyWaterControl::buy_all() {
  lumora::play_sound("data/sounds/buy_water_all", false, true);
  buy_water_to_fill(*game_);
  after_purchase_();
}

// Draws just the texts; the buttons are children of the panel and are not drawn here.
void BuyWaterControl::on_draw(Nimb::Graphics* g) {
  title_.draw(g);
  description_.draw(g);
  water_line_.draw(g);
  money_line_.draw(g);
  price_label_->spot()->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
