// Arbitrary bytes as a music play list: every entry read is a non-empty line without a line
// end, and together they are no longer than the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lumora/app/MusicPlayer.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "list.txt");
  zorel::lumora::MusicPlayer player;
  if (!player.load_play_list(path)) __builtin_trap();
  size_t total = 0;
  for (const std::string& entry : player.play_list()) {
    if (entry.empty() || entry.back() == '\n' || entry.back() == '\r') __builtin_trap();
    total += entry.size();
  }
  if (total > size) __builtin_trap();
  // Without an application nothing plays, and nothing may break.
  player.play();
  player.update();
  player.stop();
  return 0;
}
