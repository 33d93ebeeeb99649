#pragma once
// Every setting the program declares, with its key and default. The application store holds
// the "app" and "debug" switches, the user store the player's "options".
#include "core/lumora/config/ConfigValues.h"

namespace zorel {
namespace lumora {
namespace config_keys {

// The maker's application.
extern ConfigValueReadOnly<float> dt;                             // "app/@dt", 0.032
extern ConfigValueReadOnly<bool> dt_fixed;                        // "app/@dt_fixed", true
extern ConfigValueReadOnly<bool> allow_sleep;                     // "app/@allow_sleep", false
extern ConfigValueReadOnly<bool> use_visual_property_holders;     // "app/@use_visual_property_holders", false
extern ConfigValueReadOnly<int> mouse_hover_time;                 // "app/@mouse_hover_time", -1
extern ConfigValueReadOnly<bool> save_window_pos;                 // "app/@save_window_pos", false
// The game's start-up.
extern ConfigValueReadOnly<bool> show_load_progress;              // "debug/@show_load_progress", true
extern ConfigValueReadOnly<bool> use_patches;                     // "debug/@use_patches", true
extern ConfigValueReadOnly<bool> disable_log;                     // "debug/@disable_log", true
// Developer switches of the game and of the maker's layer.
extern ConfigValueReadOnly<bool> debug_quests;                    // "debug/@debug_quests", false
extern ConfigValueReadOnly<bool> product_placement;               // "debug/@product_placement", false
extern ConfigValueReadOnly<bool> cheats_enabled;                  // "debug/@cheats_enabled", false
extern ConfigValueReadOnly<bool> create_path_in_language_xml;     // "debug/@create_path_in_language_xml", false
extern ConfigValueReadOnly<bool> can_edit_text;                   // "debug/@can_edit_text", false

// The player's options.
extern UserConfigValue<int> music_volume;                         // "options/@music_volume", 50
extern UserConfigValue<int> sound_volume;                         // "options/@sound_volume", 100
extern UserConfigValue<bool> full_screen;                         // "options/@full_screen", true
extern UserConfigValue<bool> acceleration;                        // "options/@acceleration", true
extern UserConfigValue<bool> custom_cursor;                       // "options/@custom_cursor", true
extern UserConfigValue<bool> game_warnings;                       // "options/@game_warnings", true
extern UserConfigValue<int> show_capacity;                        // "options/@show_capacity", 1
extern UserConfigValue<bool> debug_fast_upgrade;                  // "options/@debug_fast_upgrade", false

}  // namespace config_keys
}  // namespace lumora
}  // namespace zorel
