#pragma once
// The names by which the shop's well entry finds the well of a level: the location
// document's attributes of "farm/well_object" ("well", "well_2", ...; "pail", "pail_2", ...),
// the quest mark that allows the next well and the buy button's label. Level is the number of
// wells installed; next says whether the following well may be bought.
#include <string>

namespace zorel {
namespace green_vale {

// "well" at level 0 and below, else "well_" + (next ? level + 1 : level).
std::string well_attribute_name(int level, bool next);
// "pail" likewise.
std::string pail_attribute_name(int level, bool next);
// "shop_well" at level 0 and below, else "shop_well_" + (level + 1).
std::string next_well_mark(int level);
// The label path "root/button/buy_well_" + (level + 1) + "/@label".
std::string buy_well_label(int level);

}  // namespace green_vale
}  // namespace zorel
