// Any bytes as an Ogg Vorbis file for the sample music library: the memory decoder read to
// its end and moved about, the stream player rendering (looping, restarted, moved past the
// end) as the mix asks, and the same bytes decoded whole as a clip.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio-libs/backend/MemoryOgg.h"
#include "audio-libs/backend/MixBuffer.h"
#include "audio-libs/backend/OggStreamPlayer.h"
#include "audio-libs/backend/PcmClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    gvaudio::MemoryOgg ogg(data, size);
    if (ogg.IsOpen()) {
      uint8_t block[4096];
      // Bounded: a damaged stream may report damaged spots again and again.
      for (int i = 0; i < 256 && ogg.Read(block, sizeof block) != 0; ++i) {
      }
      ogg.SeekFrame(0);
      ogg.SeekFrame(1000);
      ogg.SeekFrame(-1);
      (void)ogg.Read(block, 3);
    }
  }
  {
    gvaudio::OggStreamPlayer player(data, size);
    if (player.IsOpen()) {
      constexpr int kFrames = 1024;
      std::vector<int32_t> accumulator(kFrames * 2);
      std::vector<float> scratch;
      gvaudio::MixPlayer(player, accumulator.data(), kFrames, 1.0f, 0.5f, scratch);
      player.SetLooping(true);
      for (int i = 0; i < 4; ++i) gvaudio::MixPlayer(player, accumulator.data(), kFrames, 1.0f, 1.0f, scratch);
      player.SetFrame(player.Frame() + 100000);
      gvaudio::MixPlayer(player, accumulator.data(), kFrames, 1.0f, 1.0f, scratch);
      player.SetLooping(false);
      player.Restart();
      gvaudio::MixPlayer(player, accumulator.data(), kFrames, 0.0f, 1.0f, scratch);
      (void)player.Ended();
    }
  }
  gvaudio::PcmClip clip;
  if (gvaudio::DecodeSoundFile(data, size, clip)) {
    const uint64_t frames = clip.Frames();
    if (frames > 0) {
      (void)clip.Sample(0, 0);
      (void)clip.Sample(frames - 1, 1);
    }
  }
  return 0;
}
