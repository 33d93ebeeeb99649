/*
 * Keeps three timing factors for each of three weathers in vectors that start at 1.0. The
 * constructor walks the weathers and the factor names, finds the vector through factors() and
 * hands the weather's property holder an updater aimed at that one element.
 */
#include "game/state/WhetherTable.h"

#include <stdexcept>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace green_vale {

WhetherTable::WhetherTable()
    : product_k_(3, 1.0f),
      hungry_k_(3, 1.0f),
      bug_arrive_k_(3, 1.0f),
      rain_(std::make_unique<lumora::LumoraPropertyHolder>("root/common/whether/rain", true)),
      sun_(std::make_unique<lumora::LumoraPropertyHolder>("root/common/whether/sun", true)),
      normal_(std::make_unique<lumora::LumoraPropertyHolder>("root/common/whether/normal", true)) {
  struct Weather {
    lumora::LumoraPropertyHolder* holder;
    size_t index;
  } weathers[] = {{rain_.get(), 2}, {sun_.get(), 1}, {normal_.get(), 0}};
  for (const Weather& w : weathers) {
    for (const char* name : {"bug_arrive", "hungry", "product"}) {
      float& entry = factors(name)[w.index];
      // The updater is given the address of this element, so the vectors must keep their three
      // elements in place while the holders live; a resize through factors() could move them.
      w.holder->get_float(name, entry, properties::make_value_updater<float>(&entry));
    }
  }
}

WhetherTable::~WhetherTable() = default;

std::vector<float>& WhetherTable::factors(const std::string& name) {
  if (name == "product") return product_k_;
  if (name == "hungry") return hungry_k_;
  if (name == "bug_arrive") return bug_arrive_k_;
  throw std::invalid_argument("Unknown whether k type");
}

}  // namespace green_vale
}  // namespace zorel
