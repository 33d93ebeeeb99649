// Arbitrary bytes as the player's configuration file: every option reads, and applying
// them never hands the program a volume outside 0..1.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lumora/config/Config.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"
#include "game/app/Options.h"

namespace {

struct CheckedTarget : zorel::green_vale::OptionsTarget {
  void set_music_volume(double v) override {
    if (!(v >= 0.0 && v <= 1.0)) __builtin_trap();
  }
  void set_sfx_volume(double v) override {
    if (!(v >= 0.0 && v <= 1.0)) __builtin_trap();
  }
  bool is_windowed() override { return true; }
  bool is_3d_accelerated() override { return false; }
  void switch_screen_mode(bool, bool) override {}
  void apply_custom_cursor() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const std::string path = fuzzing::WriteInput(data, size, "config_user.cfg.xml");
  zorel::lumora::Config::user().load(path);
  CheckedTarget target;
  zorel::green_vale::apply_options(target);
  zorel::green_vale::game_warnings_option();
  return 0;
}
