/*
 * Loads the balance factors for each difficulty from property paths into tables indexed by
 * difficulty, with 1.0 as the default. One instance at a time can be published as the current one.
 */
#include "game/state/DifficultParams.h"

#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace green_vale {

namespace {
constexpr unsigned difficulty_count = 2;
// Not owned; null until make_current() is called.
DifficultParams* current_params = nullptr;
}  // namespace

const char* difficulty_name(unsigned difficulty) {
  switch (difficulty) {
    case static_cast<unsigned>(Difficult::casual):
      return "casual";
    case static_cast<unsigned>(Difficult::hardcore):
      return "hardcore";
    default:
      return "unknown";
  }
}

DifficultParams::DifficultParams()
    : buy_price_(difficulty_count, 1.0f),
      sell_price_(difficulty_count, 1.0f),
      bug_life_(difficulty_count, 1.0f),
      pour_count_(difficulty_count, 1.0f),
      exp_k_(difficulty_count, 1.0f),
      holders_(difficulty_count) {
  for (unsigned i = 0; i < difficulty_count; ++i) {
    std::string path = "root/difficult/dif_" + std::to_string(i) + "_" + difficulty_name(i);
    auto holder = std::make_shared<lumora::LumoraPropertyHolder>(path, true);
    holders_[i] = holder;
    struct Entry {
      const char* name;
      std::vector<float>& table;
    } entries[] = {{"buy_price", buy_price_}, {"sell_price", sell_price_}, {"bug_life", bug_life_},
                   {"pour_count", pour_count_}, {"exp_k", exp_k_}};
    // The updaters receive the addresses of table elements, so the tables must not be resized
    // after this. The holders are kept in holders_ and live as long as the object does.
    for (Entry& e : entries)
      holder->get_float(e.name, e.table[i], properties::make_value_updater<float>(&e.table[i]));
  }
}

DifficultParams::~DifficultParams() {
  // Withdraws only itself: destroying an instance that has been replaced leaves the newer one
  // current.
  if (current_params == this) current_params = nullptr;
}

DifficultParams* DifficultParams::current() { return current_params; }

void DifficultParams::make_current(DifficultParams* params) { current_params = params; }

}  // namespace green_vale
}  // namespace zorel
