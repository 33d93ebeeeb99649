#pragma once
// The running application as the options see it: what applying the options changes.
#include "game/app/Options.h"

namespace zorel {
namespace green_vale {

class App;

class AppOptionsTarget : public OptionsTarget {
 public:
  explicit AppOptionsTarget(App& app) : app_(app) {}
  void set_music_volume(double volume) override;
  void set_sfx_volume(double volume) override;
  bool is_windowed() override;
  bool is_3d_accelerated() override;
  void switch_screen_mode(bool windowed, bool three_d) override;
  void apply_custom_cursor() override;

 private:
  App& app_;
};

// apply_options on the application.
void apply_options(App& app);

// Makes the main window in the window mode the options keep, so that applying the options
// afterwards finds no mode to switch; the window Init made is kept when it is in that mode
// already (one window and one display device on every start).
void make_window_as_options_say(App& app);

}  // namespace green_vale
}  // namespace zorel
