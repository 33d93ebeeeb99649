// The farm shop's tutorial balloons: planting the first plant (followed and blinked), selling
// products and buying water.
#include <memory>
#include <string>

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/hud/BalloonPlacement.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopControl.h"

namespace zorel {
namespace green_vale {

namespace {

// The right limit against which blink_first_vegetation_ checks a flipped balloon.
const int balloons_screen_width = 800;

bool user_has_flag(Game& game, const std::string& flag) { return GameServices::get().user_has_flag(game.get_session(), flag); }

}  // namespace

// Builds the balloon but neither places nor attaches it; the build methods do that. The text has
// its size, font and words before fit_to_text, so the fit has them to work with. Without a skin
// the font is null and the text empty.
std::shared_ptr<lumora::Tooltip> ShopControl::make_tutorial_balloon_(const std::string& text_path) {
  auto balloon = std::make_shared<lumora::Tooltip>("root/tutorial/baloon", lumora::Control::common_manager_id);
  lumora::LumoraPropertyHolder style("root/tutorial", lumora::Control::lang_manager_id);
  auto text = std::make_shared<lumora::StaticText>();
  text->set_dimensions(style.get_dimensions("text_dim", math::Dimensions2I(300, 200)));
  text->set_position(math::Point2I(0, 0));
  lumora::Skin* skin = lumora::skin();
  text->set_font(skin ? skin->find_font(style.get_value("text_font", "")) : nullptr);
  text->set_color(style.get_color("text_color", Nimb::Color(255, 255, 255, 255)));
  text->set_text(skin ? skin->text(text_path) : std::wstring());
  text->fit_to_text();
  balloon->set_content(text);
  return balloon;
}

// The old balloon goes first, so when a condition fails there is none left. The conditions are a
// ridges entry, no "first_vegetation" mark yet and a target position, which the last check also
// fills in.
void ShopControl::build_first_vegetation_balloon() {
  first_vegetation_balloon_.reset();
  math::Point2I target;
  if (!ridges_item_ || game().has_mark("first_vegetation") || !ridges_item_->buy_vegetation_target_position(target))
    return;
  // A new balloon stands still until start_first_vegetation_blink sets the timer.
  blink_timer_ = 0;
  first_vegetation_balloon_ = make_tutorial_balloon_("root/tutorial/@first_vegetation");
  place_balloon(*first_vegetation_balloon_, target.x(), target.y(), 20);
  add_tip_(*first_vegetation_balloon_);
}

// Shown while the tutorial is enabled, the first storage level holds something and the user lacks
// the flag "sell_prod". As with the other balloons, calling it again drops the old one and checks
// afresh.
void ShopControl::build_sell_products_balloon() {
  sell_products_balloon_.reset();
  if (!game().get_tutorial_manager().is_enabled() || farm_->product_storage().fill_of(0) <= 0 ||
      user_has_flag(game(), "sell_prod"))
    return;
  sell_products_balloon_ = make_tutorial_balloon_("root/tutorial/@sell_prod");
  lumora::LumoraPropertyHolder anchor("root/tutorial/sell_prod", lumora::Control::lang_manager_id);
  const math::Point2I at = anchor.get_position("baloon_pos", math::Point2I(0, 0));
  sell_products_balloon_->flip_hor();
  place_balloon(*sell_products_balloon_, at.x(), at.y(), 20);
  add_tip_(*sell_products_balloon_);
}

// Needs two flags in opposite states: "can_buy_water" set and "buy_water" not yet set.
void ShopControl::build_buy_water_balloon() {
  buy_water_balloon_.reset();
  if (!game().get_tutorial_manager().is_enabled() || !user_has_flag(game(), "can_buy_water") ||
      user_has_flag(game(), "buy_water"))
    return;
  buy_water_balloon_ = make_tutorial_balloon_("root/tutorial/@buy_water");
  lumora::LumoraPropertyHolder anchor("root/tutorial/buy_water", lumora::Control::lang_manager_id);
  const math::Point2I at = anchor.get_position("baloon_pos", math::Point2I(0, 0));
  place_balloon(*buy_water_balloon_, at.x(), at.y(), 20);
  add_tip_(*buy_water_balloon_);
}

// The child is handed over as a plain pointer; the shared pointer member remains the owner. Taking
// over tips_shown_ keeps a balloon built while tips are hidden from appearing.
void ShopControl::add_tip_(lumora::Tooltip& balloon) {
  add_child(&balloon);
  balloon.set_visible(tips_shown_);
}

// The choice is remembered as well as applied, because balloons built later read it in add_tip_.
void ShopControl::set_tips_shown(bool shown) {
  tips_shown_ = shown;
  for (lumora::Tooltip* tip : {first_vegetation_balloon(), sell_products_balloon(), buy_water_balloon()})
    if (tip) tip->set_visible(shown);
}

bool ShopControl::has_first_vegetation_mark() const { return game().has_mark("first_vegetation"); }

// Not final: blink_first_vegetation_ builds the balloon again while the conditions for it still
// hold.
void ShopControl::remove_first_vegetation_balloon() { first_vegetation_balloon_.reset(); }

void ShopControl::remove_buy_water_balloon() { buy_water_balloon_.reset(); }

// Starts with the balloon hidden, then lets blink_first_vegetation_ toggle it once per period.
// With the defaults of 0.1 and 5, the toggles give shown, hidden, shown, hidden, shown, so an odd
// count ends with the balloon visible.
void ShopControl::start_first_vegetation_blink() {
  if (has_first_vegetation_mark() || !first_vegetation_balloon_) return;
  first_vegetation_balloon_->hide();
  if (!blink_properties_) {
    blink_properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/tutorial/first_vegetation",
                                                                       lumora::Control::lang_manager_id);
  }
  blink_period_ = blink_properties_->get_float("blink_time", 0.1f, properties::make_value_updater(&blink_period_));
  blink_count_ = blink_properties_->get_int("blink_count", 5, properties::make_value_updater(&blink_count_));
  blink_timer_ = blink_period_;
}

// Does two jobs per call: keeps the balloon at its moving target, building it when it is absent,
// and then advances the blink.
void ShopControl::blink_first_vegetation_(float dt) {
  if (ridges_item_) {
    math::Point2I target;
    if (!first_vegetation_balloon_) {
      // Held back while the ridges entry shows a vegetation balloon of its own, so the two do not
      // appear together.
      if (!ridges_item_->is_vegetation_balloon_shown()) build_first_vegetation_balloon();
    } else if (ridges_item_->buy_vegetation_target_position(target)) {
      place_balloon(*first_vegetation_balloon_, target.x(), target.y(), 20);
      // A flipped balloon that has run past the right edge is replaced instead of moved on: x 620
      // with width 200 reaches 820, beyond 800. The rebuild zeroes blink_timer_, which ends a
      // running blink.
      if (first_vegetation_balloon_->is_flipped_hor() &&
          first_vegetation_balloon_->position().x() + first_vegetation_balloon_->dimensions().width() > balloons_screen_width)
        build_first_vegetation_balloon();
    }
  }
  // Hidden tips pause the blink; the timer and the toggles left are kept until tips are shown
  // again.
  if (blink_timer_ > 0 && first_vegetation_balloon_ && tips_shown_) {
    blink_timer_ -= dt;
    // The period restarts in full without carrying over the excess, so a long frame gives a single
    // toggle. With no toggles left the timer stays at or below 0 and the blink is over.
    if (blink_timer_ <= 0 && blink_count_ > 0) {
      blink_timer_ = blink_period_;
      first_vegetation_balloon_->set_visible(!first_vegetation_balloon_->is_visible());
      --blink_count_;
    }
  }
}

}  // namespace green_vale
}  // namespace zorel
