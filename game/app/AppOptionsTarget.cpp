#include "game/app/AppOptionsTarget.h"

#include "game/app/App.h"
#include "platform/Window.h"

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
  const bool windowed = !full_screen_option();
  // The window Init made serves when it is in that mode: making it again would make the
  // display and its 3-D device a second time. A demo records and replays both makes.
  const bool demo = app.mRecordingDemoBuffer || app.mPlayingDemoBuffer;
  if (!demo && app.GetMainWindow() != platform::kNoWindow && app.mIsWindowed == windowed) return;
  app.mIsWindowed = windowed;
  app.MakeWindow();
}

void apply_options(App& app) {
  AppOptionsTarget target(app);
  apply_options(target);
}

}  // namespace green_vale
}  // namespace zorel
