/*
 * Holds the fixed list of effect names and passes each one to the sound cache as a path under the
 * sound folder.
 */
#include "game/app/GameSounds.h"

#include "core/lumora/sound/SoundCache.h"

namespace zorel {
namespace green_vale {

const std::vector<std::string>& game_sound_names() {
  // Built by the first call and kept until the program ends, so the returned reference stays
  // valid. The language guarantees that two threads making the first call together still build it
  // once.
  static const std::vector<std::string> names = {
      "bug_hit", "bug_die", "bug_attack", "bug_changing", "product_appear", "product_harvest", "vegetation_die",
      "vegetation_hunger", "vegetation_pour", "vegetation_upgrade", "vegetation_degrade", "vegetation_buy",
      "vegetation_sell", "ridge_install", "no_room", "no_water", "day_start", "day_end", "bouquet_submited",
      "helper_click", "whistle_to_helper", "helper_targets_product", "helper_targets_pour", "helper_targets_bug",
      "box_buy", "bochka_buy", "well_buy", "buy_water", "buy_water_all", "well_use", "sell_one", "sell_all",
      "flower_get", "flower_put", "level_up", "tick", "buttons/simple_button_activated",
      "buttons/simple_button_deactivated", "buttons/simple_button_selected", "buttons/simple_button_deselected"};
  return names;
}

void load_game_sounds() {
  // The name "tick" is requested as "data/sounds/tick"; a name with a slash, such as those under
  // "buttons/", reaches a subfolder.
  for (const std::string& name : game_sound_names()) lumora::load_sound("data/sounds/" + name, false);
}

}  // namespace green_vale
}  // namespace zorel
