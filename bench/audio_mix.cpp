// Mixing cost of the audio output per second of sound: every channel the sound manager allows,
// playing at once, each at its own rate. Beside it, in the same run, the yardstick: a plain
// fixed-point loop doing the same work (linear resampling, a gain, the sum clipped to 16 bits)
// over the same samples. The benchmark's time is the output's; the counter "ratio" is its time
// over the yardstick's. Run on one pinned core: taskset -c 2 build/rel/bench/audio_mix
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/AudioOutput.h"

namespace {

constexpr int kChunk = 1024;  // frames per device request
constexpr uint32_t kSourceRate = 22050;

struct Voice {
  uint64_t position = 0;  // frames, 32.32
  uint64_t step = 0;
  int32_t gain = 0;  // 1.16
};

// The yardstick's mix of one chunk.
void FixedPointMix(std::vector<Voice>& voices, const std::vector<int16_t>& samples, int32_t* acc, int16_t* out) {
  const uint64_t frames = samples.size() / 2, end = frames << 32;
  std::fill(acc, acc + kChunk * 2, 0);
  for (Voice& v : voices) {
    for (int i = 0; i < kChunk; ++i) {
      const uint64_t frame = v.position >> 32, next = frame + 1 == frames ? 0 : frame + 1;
      const int32_t frac = int32_t((v.position >> 16) & 0xFFFF);
      for (int c = 0; c < 2; ++c) {
        const int32_t s0 = samples[frame * 2 + uint64_t(c)], s1 = samples[next * 2 + uint64_t(c)];
        const int32_t s = s0 + (((s1 - s0) * frac) >> 16);
        acc[i * 2 + c] += (s * v.gain) >> 16;
      }
      v.position += v.step;
      if (v.position >= end) v.position -= end;
    }
  }
  for (int i = 0; i < kChunk * 2; ++i) out[i] = int16_t(std::clamp(acc[i], -32768, 32767));
}

void MixOneSecond_vs_FixedPointLoop(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto output = platform::AudioOutput::Acquire();
  if (!output) {
    state.SkipWithError("no audio output");
    return;
  }
  output->HoldDevice(true);
  platform::WaveFormat format;
  format.channels = 2;
  format.samplesPerSec = kSourceRate;
  format.bitsPerSample = 16;
  format.blockAlign = 4;
  format.avgBytesPerSec = kSourceRate * 4;
  std::vector<uint8_t> second(kSourceRate * 4);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint8_t>(i * 7);
  std::vector<int16_t> samples(second.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(uint16_t(second[2 * i] | second[2 * i + 1] << 8));

  std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
  std::vector<Voice> voices;
  for (int i = 0; i < state.range(0); ++i) {
    const uint32_t rate = kSourceRate + static_cast<uint32_t>(i) * 500;
    buffers.push_back(output->CreateBuffer(format, second));
    buffers.back()->SetFrequency(rate);
    buffers.back()->SetVolume(-300);  // about 0.708
    buffers.back()->Play(true);
    voices.push_back(Voice{0, (uint64_t(rate) << 32) / platform::AudioOutput::kSampleRate, 46395});
  }
  const int chunks = int(platform::AudioOutput::kSampleRate) / kChunk;
  std::vector<int16_t> out(kChunk * 2), yardstickOut(kChunk * 2);
  std::vector<int32_t> acc(kChunk * 2);
  auto seconds = [](std::clock_t from, std::clock_t to) { return double(to - from) / CLOCKS_PER_SEC; };
  double engineTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    for (int k = 0; k < chunks; ++k) output->Render(out.data(), kChunk);
    const std::clock_t b = std::clock();
    for (int k = 0; k < chunks; ++k) FixedPointMix(voices, samples, acc.data(), yardstickOut.data());
    const std::clock_t c = std::clock();
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(yardstickOut.data());
    engineTotal += seconds(a, b);
    yardstickTotal += seconds(b, c);
    state.SetIterationTime(std::max(seconds(a, b), 1e-9));
  }
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  state.counters["ratio"] = engineTotal / yardstickTotal;
}

}  // namespace

BENCHMARK(MixOneSecond_vs_FixedPointLoop)->Arg(1)->Arg(32)->UseManualTime();
