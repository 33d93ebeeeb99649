// Mixing cost of the audio output: every channel the sound manager allows, playing at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/AudioOutput.h"

static void BM_MixAllChannels(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto output = platform::AudioOutput::Acquire();
  if (!output) {
    state.SkipWithError("no audio output");
    return;
  }
  output->HoldDevice(true);
  platform::WaveFormat format;
  format.channels = 2;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  format.blockAlign = 4;
  format.avgBytesPerSec = 88200;
  std::vector<uint8_t> second(88200);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint8_t>(i * 7);
  std::vector<std::unique_ptr<platform::SoundBuffer>> voices;
  for (int i = 0; i < state.range(0); ++i) {
    voices.push_back(output->CreateBuffer(format, second));
    voices.back()->SetFrequency(22050 + static_cast<uint32_t>(i) * 500);
    voices.back()->SetVolume(-300);
    voices.back()->Play(true);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    output->Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixAllChannels)->Arg(1)->Arg(32);
