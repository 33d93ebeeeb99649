#include "game/app/AppOptionsTarget.h"

#include "game/app/App.h"

namespace zorel {
namespace green_vale {

void AppOptionsTarget::set_music_volume(double volume) { app_.SetMusicVolume(volume); }
void AppOptionsTarget::set_sfx_volume(double volume) { app_.SetSfxVolume(volume); }
bool AppOptionsTarget::is_windowed() { return app_.mIsWindowed; }
bool AppOptionsTarget::is_3d_accelerated() { return app_.Is3DAccelerated(); }
void AppOptionsTarget::switch_screen_mode(bool windowed, bool three_d) {
  app_.SwitchScreenMode(windowed, three_d, false);
}
void AppOptionsTarget::apply_custom_cursor() { app_.apply_custom_cursor(); }

void make_window_as_options_say(App& app) {
  app.mIsWindowed = !full_screen_option();
  app.MakeWindow();
}

void apply_options(App& app) {
  AppOptionsTarget target(app);
  apply_options(target);
}

}  // namespace green_vale
}  // namespace zorel
