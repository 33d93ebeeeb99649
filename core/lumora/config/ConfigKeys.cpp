/*
 * Defines the settings as global objects whose constructors register them with a store while
 * globals are built. The read-only ones fill their value when sync runs and hold it until the next
 * sync; the user ones keep no copy and go to the user store for each get and set.
 */
#include "core/lumora/config/ConfigKeys.h"

namespace zorel {
namespace lumora {
namespace config_keys {

// Definition order is registration order, which is the attribute order of a new file.
ConfigValueReadOnly<float> dt("app/@dt", 0.032f);
// Until sync has run, get returns false here although the default is true, so code that runs while
// globals are constructed must not rely on it.
ConfigValueReadOnly<bool> dt_fixed("app/@dt_fixed", true);
ConfigValueReadOnly<bool> allow_sleep("app/@allow_sleep", false);
ConfigValueReadOnly<bool> use_visual_property_holders("app/@use_visual_property_holders", false);
ConfigValueReadOnly<int> mouse_hover_time("app/@mouse_hover_time", -1);
ConfigValueReadOnly<bool> save_window_pos("app/@save_window_pos", false);

ConfigValueReadOnly<bool> show_load_progress("debug/@show_load_progress", true);
ConfigValueReadOnly<bool> use_patches("debug/@use_patches", true);
ConfigValueReadOnly<bool> disable_log("debug/@disable_log", true);

ConfigValueReadOnly<bool> debug_quests("debug/@debug_quests", false);
ConfigValueReadOnly<bool> product_placement("debug/@product_placement", false);
ConfigValueReadOnly<bool> cheats_enabled("debug/@cheats_enabled", false);
ConfigValueReadOnly<bool> create_path_in_language_xml("debug/@create_path_in_language_xml", false);
ConfigValueReadOnly<bool> can_edit_text("debug/@can_edit_text", false);

// sync writes 50 only when the key is missing, so a volume already stored is kept.
UserConfigValue<int> music_volume("options/@music_volume", 50);
UserConfigValue<int> sound_volume("options/@sound_volume", 100);
UserConfigValue<bool> full_screen("options/@full_screen", true);
UserConfigValue<bool> acceleration("options/@acceleration", true);
UserConfigValue<bool> custom_cursor("options/@custom_cursor", true);
UserConfigValue<bool> game_warnings("options/@game_warnings", true);
UserConfigValue<int> show_capacity("options/@show_capacity", 1);
UserConfigValue<bool> debug_fast_upgrade("options/@debug_fast_upgrade", false);

}  // namespace config_keys
}  // namespace lumora
}  // namespace zorel
