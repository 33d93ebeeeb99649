// A hovered and pressed button's state sounds reach the mix: the game's own button sounds
// from data/, loaded through the sound cache into the engine's sound manager on the dummy
// audio driver, whose output the test pulls.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/PlainAudioHost.h"
#include "engine/audio/audio_test_support.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;

int g_window_stand_in;

TEST(ButtonSoundMixTest, TheStateSoundIsMixedAndTheSilentOneIsSilent) {
  gui_test::Managers store;
  gui_test::QuietApp app;
  audiotest::TempFolder folder;
  Nimb::PlainAudioHost host(folder.Path() + "/appdata/");
  host.SetQuiet(true);
  auto manager = std::make_unique<Nimb::DSoundManager>(&g_window_stand_in, false, host);
  ASSERT_TRUE(manager->Initialized()) << "the dummy audio driver should open";
  manager->Output()->HoldDevice(true);
  app.mSoundManager = manager.get();
  reset_sound_cache();

  BasicButton button;
  gui_test::place(button, 0, 0, 40, 20);
  button.set_sound(std::string(GV_SOURCE_DIR) + "/data/data/sounds/buttons/simple_button_%state%");
  Input input;
  input.set_cursor_position(zorel::math::Point2I(5, 5));
  PositionEvent hover(input, zorel::math::Point2I(0, 0));
  ASSERT_TRUE(button.process_event(hover).get());
  EXPECT_GT(audiotest::MaxAbs(audiotest::Render(*manager->Output(), 600)), 1000) << "the activated tick";

  // Its 50 ms are over; leaving plays the silent "deactivated" sound.
  audiotest::Render(*manager->Output(), 8000);
  input.set_cursor_position(zorel::math::Point2I(100, 100));
  PositionEvent leave(input, zorel::math::Point2I(0, 0));
  button.process_event(leave);
  EXPECT_LT(audiotest::MaxAbs(audiotest::Render(*manager->Output(), 600)), 50) << "silence, but for the codec's dither";

  SelectPressEvent press(input);
  input.set_cursor_position(zorel::math::Point2I(5, 5));
  ASSERT_TRUE(button.process_event(press).get());
  EXPECT_GT(audiotest::MaxAbs(audiotest::Render(*manager->Output(), 600)), 1000) << "the selected click";

  reset_sound_cache();
  app.mSoundManager = nullptr;
}

}  // namespace
