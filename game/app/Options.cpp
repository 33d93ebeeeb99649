#include "game/app/Options.h"

#include <algorithm>
#include <exception>

#include "core/lumora/config/ConfigKeys.h"

namespace zorel {
namespace green_vale {

namespace keys = lumora::config_keys;

namespace {

int percent(int value) { return std::clamp(value, 0, 100); }

// The stored value, or the option's default while the user's store lacks the key (no
// user file yet, or one without it). A stored text that is no value of the type (a
// hand-edited file) reads as the default too.
template <typename T>
T stored(const lumora::UserConfigValue<T>& value) {
  if (!lumora::Config::user().has(value.key().c_str())) return value.default_value();
  try {
    return value.get();
  } catch (const std::exception&) {
    return value.default_value();
  }
}

int stored_percent(const lumora::UserConfigValue<int>& value) { return percent(stored(value)); }

}  // namespace

int music_volume_option() { return stored_percent(keys::music_volume); }
void set_music_volume_option(int value) { keys::music_volume.set(percent(value)); }
int sound_volume_option() { return stored_percent(keys::sound_volume); }
void set_sound_volume_option(int value) { keys::sound_volume.set(percent(value)); }
bool full_screen_option() { return stored(keys::full_screen); }
void set_full_screen_option(bool on) { keys::full_screen.set(on); }
bool acceleration_option() { return stored(keys::acceleration); }
void set_acceleration_option(bool on) { keys::acceleration.set(on); }
bool custom_cursor_option() { return stored(keys::custom_cursor); }
void set_custom_cursor_option(bool on) { keys::custom_cursor.set(on); }
bool game_warnings_option() { return stored(keys::game_warnings); }
void set_game_warnings_option(bool on) { keys::game_warnings.set(on); }

bool cheats_enabled() { return keys::cheats_enabled.get(); }

void apply_options(OptionsTarget& target) {
  target.set_music_volume(music_volume_option() / 100.0);
  target.set_sfx_volume(sound_volume_option() / 100.0);
  const bool windowed = !full_screen_option();
  const bool three_d = acceleration_option();
  if (windowed != target.is_windowed() || three_d != target.is_3d_accelerated()) {
    target.switch_screen_mode(windowed, three_d);
  }
  target.apply_custom_cursor();
}

}  // namespace green_vale
}  // namespace zorel
