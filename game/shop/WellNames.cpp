/*
 * Turns a count of installed wells into the text keys for attributes, marks and labels.
 */
#include "game/shop/WellNames.h"

namespace zorel {
namespace green_vale {

namespace {

// Level 0 gives the bare base whatever next says; level 2 gives "well_2", or "well_3" with next.
std::string numbered(const std::string& base, int level, bool next) {
  if (level <= 0) return base;
  return base + "_" + std::to_string(next ? level + 1 : level);
}

}  // namespace

std::string well_attribute_name(int level, bool next) { return numbered("well", level, next); }
std::string pail_attribute_name(int level, bool next) { return numbered("pail", level, next); }
std::string next_well_mark(int level) { return level <= 0 ? "shop_well" : "shop_well_" + std::to_string(level + 1); }
std::string buy_well_label(int level) { return "root/button/buy_well_" + std::to_string(level + 1) + "/@label"; }

}  // namespace green_vale
}  // namespace zorel
