// Any bytes as a tracker module for the module music library's player: it loads or refuses
// them, then plays, jumps between orders and mixes without reading or writing outside its
// buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio-libs/backend/MixBuffer.h"
#include "audio-libs/backend/ModulePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto player = gvaudio::ModulePlayer::Load(data, size);
  if (!player) return 0;
  // A few short mixes: at the start, at the last order, and looping past the end.
  constexpr int kFrames = 512;
  std::vector<int32_t> accumulator(kFrames * 2);
  std::vector<float> scratch;
  gvaudio::MixPlayer(*player, accumulator.data(), kFrames, 1.0f, 0.5f, scratch);
  const int orders = player->Orders();
  player->SetOrder(orders - 1, 0);
  player->SetOrder(orders, 0);
  player->SetOrder(-1, 0);
  gvaudio::MixPlayer(*player, accumulator.data(), kFrames, 1.0f, 1.0f, scratch);
  (void)player->Order();
  (void)player->Seconds();
  player->SetLooping(true);
  player->SetSeconds(3.0);
  gvaudio::MixPlayer(*player, accumulator.data(), kFrames, 1.0f, 1.0f, scratch);
  player->Restart();
  gvaudio::MixPlayer(*player, accumulator.data(), kFrames, 1.0f, 1.0f, scratch);
  return 0;
}
