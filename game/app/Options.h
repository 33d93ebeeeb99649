#pragma once
// The player's six options, read from and written to the user's configuration at every
// use, and their application to the running program. Values outside their range (a
// hand-edited file) are clamped on the way in and out, so no setter of the engine ever sees
// a volume of 500.
namespace zorel {
namespace green_vale {

// Percent, 0 to 100.
int music_volume_option();
void set_music_volume_option(int percent);
int sound_volume_option();
void set_sound_volume_option(int percent);
bool full_screen_option();
void set_full_screen_option(bool on);
bool acceleration_option();
void set_acceleration_option(bool on);
bool custom_cursor_option();
void set_custom_cursor_option(bool on);
bool game_warnings_option();
void set_game_warnings_option(bool on);

// "debug/@cheats_enabled".
bool cheats_enabled();

// What applying the options changes in the running program.
class OptionsTarget {
 public:
  virtual ~OptionsTarget() = default;
  virtual void set_music_volume(double volume) = 0;  // 0 to 1
  virtual void set_sfx_volume(double volume) = 0;    // 0 to 1
  virtual bool is_windowed() = 0;
  virtual bool is_3d_accelerated() = 0;
  virtual void switch_screen_mode(bool windowed, bool three_d) = 0;
  virtual void apply_custom_cursor() = 0;
};

// Volumes, then the screen mode (switched only when the window mode or the 3-D switch
// differs from the running one), then the custom cursor.
void apply_options(OptionsTarget& target);

}  // namespace green_vale
}  // namespace zorel
