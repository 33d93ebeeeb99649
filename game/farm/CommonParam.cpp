/*
 * Fills the starting values of a new game from the property tree, with a default for each, and
 * keeps the fields bound through one holder that can be dropped.
 */
#include "game/farm/CommonParam.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/app/TextLists.h"

namespace zorel {
namespace green_vale {

CommonParam::CommonParam() : holder_(std::make_unique<lumora::LumoraPropertyHolder>("root/common", true)) {
  holder_->get_float("bouquet_price_k", 1.3f, properties::make_value_updater<float>(&bouquet_price_k_));
  holder_->get_int("gold_at_start", 0, properties::make_value_updater<int>(&gold_at_start_));
  holder_->get_int("water_at_start", 5, properties::make_value_updater<int>(&water_at_start_));
  holder_->get_value("vegetations_at_start", "",
                     properties::make_property_value_updater<const std::string&>(
                         [this](const std::string& text) { set_vegetations_(text); }));
}

// The holder is the last declared field, so it is destroyed before the fields its updaters write
// to.
CommonParam::~CommonParam() = default;

CommonParam& CommonParam::instance() {
  static CommonParam* params = new CommonParam;  // kept to the end: rules may ask at exit
  return *params;
}

void CommonParam::release() { holder_.reset(); }

// Clears first, so a changed text replaces the list and doesn't add to it.
void CommonParam::set_vegetations_(const std::string& text) {
  vegetations_at_start_.clear();
  split_list(vegetations_at_start_, text.c_str());
}

}  // namespace green_vale
}  // namespace zorel
