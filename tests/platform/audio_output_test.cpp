#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

using platform::AudioOutput;
using platform::SoundBuffer;
using platform::WaveFormat;

namespace {

WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = f.blockAlign * rate;
  return f;
}

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return out;
}

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    output_ = AudioOutput::Acquire();
    ASSERT_NE(output_, nullptr) << "the dummy audio driver should always open";
    output_->HoldDevice(true);
    platform::SetOutputVolume(1.0);
  }
  void TearDown() override { platform::SetOutputVolume(1.0); }

  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    output_->Render(out.data(), frames);
    return out;
  }

  std::unique_ptr<SoundBuffer> Mono16(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
    return output_->CreateBuffer(Format(1, rate, 16), Pcm16(samples));
  }

  std::shared_ptr<AudioOutput> output_;
};

// Expected gains worked out from the attenuation in hundredths of a decibel: 10^(a/2000).
TEST_F(AudioOutputTest, VolumeAndPanAttenuate) {
  struct Case {
    int32_t volume, pan;
    int left, right;
  } cases[] = {
      {0, 0, 10000, 10000},
      {-605, 0, 4983, 4983},     // 10000 * 10^(-0.3025) = 4983.1
      {-2000, 0, 1000, 1000},    // 10000 * 10^-1
      {-10000, 0, 0, 0},
      {0, 2000, 1000, 10000},    // a positive pan lowers the left side
      {0, -4000, 10000, 100},
      {0, 20000, 0, 10000},      // clamped to fully right
      {-20000, 0, 0, 0},         // clamped to silence
  };
  for (const Case& c : cases) {
    auto buffer = Mono16(std::vector<int16_t>(64, 10000));
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    ASSERT_TRUE(buffer->Play(true));
    std::vector<int16_t> out = Render(8);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(out[i * 2], c.left) << c.volume << " " << c.pan;
      EXPECT_EQ(out[i * 2 + 1], c.right) << c.volume << " " << c.pan;
    }
  }
}

TEST_F(AudioOutputTest, EightBitStereoAndSummingWithClipping) {
  // 8-bit samples are unsigned: 0x80 is silence, 0xC0 is +64 * 256.
  auto a = output_->CreateBuffer(Format(2, 44100, 8), {0xC0, 0x40, 0xC0, 0x40});
  auto b = Mono16({30000, 30000});
  ASSERT_TRUE(a && b);
  a->Play(true);
  b->Play(true);
  std::vector<int16_t> out = Render(2);
  EXPECT_EQ(out[0], 32767);           // 16384 + 30000 clipped
  EXPECT_EQ(out[1], -16384 + 30000);
}

TEST_F(AudioOutputTest, NonLoopingBufferStopsAtItsEndAndRewinds) {
  auto buffer = Mono16({1, 2, 3});
  buffer->Play(false);
  std::vector<int16_t> out = Render(5);
  std::vector<int16_t> left;
  for (int i = 0; i < 5; ++i) left.push_back(out[i * 2]);
  EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 0, 0}));
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->Position(), 0u);
  EXPECT_EQ(output_->PlayingBuffers(), 0);
}

TEST_F(AudioOutputTest, LoopingWrapsAndPositionIsInBytes) {
  auto buffer = Mono16({1, 2, 3});
  buffer->SetPosition(4);  // the third frame
  buffer->Play(true);
  std::vector<int16_t> out = Render(5);
  std::vector<int16_t> left;
  for (int i = 0; i < 5; ++i) left.push_back(out[i * 2]);
  EXPECT_EQ(left, (std::vector<int16_t>{3, 1, 2, 3, 1}));
  EXPECT_EQ(buffer->Position(), 2u);
}

TEST_F(AudioOutputTest, APositionPastTheEndIsHeldAtTheEnd) {
  // Ten mono 16-bit frames: 20 bytes. An offset is rounded down to a whole frame and held at
  // the end of the samples.
  std::vector<int16_t> samples;
  for (int16_t v = 1; v <= 10; ++v) samples.push_back(static_cast<int16_t>(v * 100));
  auto buffer = Mono16(samples);
  struct Case {
    uint32_t offset, position;
  } cases[] = {{17, 16}, {18, 18}, {19, 18}, {20, 20}, {21, 20}, {22, 20}, {1000, 20}, {0xFFFFFFFFu, 20}};
  for (const Case& c : cases) {
    buffer->SetPosition(c.offset);
    EXPECT_EQ(buffer->Position(), c.position) << c.offset;
  }

  // Played from the end it starts again from the first frame and stops after the last: no
  // frame past the samples is read. From the last frame it plays that frame alone.
  struct Play {
    uint32_t offset;
    std::vector<int16_t> heard;
  } plays[] = {
      {1000, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 0, 0}},
      {20, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 0, 0}},
      {18, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Play& p : plays) {
    buffer->SetPosition(p.offset);
    ASSERT_TRUE(buffer->Play(false));
    std::vector<int16_t> out = Render(12);
    std::vector<int16_t> left;
    for (int i = 0; i < 12; ++i) left.push_back(out[i * 2]);
    EXPECT_EQ(left, p.heard) << p.offset;
    EXPECT_FALSE(buffer->IsPlaying()) << p.offset;
    EXPECT_EQ(buffer->Position(), 0u) << p.offset;
  }
}

TEST_F(AudioOutputTest, FrequencyChangesThePlaybackRate) {
  auto buffer = Mono16({0, 100, 200, 300, 400, 500, 600, 700});
  buffer->SetFrequency(88200);  // two source frames per output frame
  buffer->Play(false);
  std::vector<int16_t> out = Render(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 200);
  EXPECT_EQ(out[4], 400);
  EXPECT_EQ(out[6], 600);

  auto half = Mono16({0, 100, 200}, 22050);  // halfway points are interpolated
  half->Play(false);
  output_->HoldDevice(true);
  buffer->Stop();
  out = Render(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 50);
  EXPECT_EQ(out[4], 100);
  EXPECT_EQ(out[6], 150);

  half->SetFrequency(1);
  EXPECT_EQ(half->Frequency(), platform::kMinFrequency);
  half->SetFrequency(0);
  EXPECT_EQ(half->Frequency(), 22050u);
}

TEST_F(AudioOutputTest, DuplicatesShareSamplesButNotState) {
  auto source = Mono16({1000, 1000, 1000, 1000});
  source->SetVolume(-2000);
  auto copy = source->Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->Samples(), &source->Samples());
  EXPECT_EQ(copy->Volume(), -2000);
  copy->SetVolume(0);
  EXPECT_EQ(source->Volume(), -2000);
  copy->Play(true);
  EXPECT_FALSE(source->IsPlaying());
  std::vector<int16_t> out = Render(1);
  EXPECT_EQ(out[0], 1000);
  source.reset();  // the copy keeps playing on its own
  out = Render(1);
  EXPECT_EQ(out[0], 1000);
}

TEST_F(AudioOutputTest, OutputVolumeScalesTheWholeMixInSteps) {
  auto buffer = Mono16(std::vector<int16_t>(8, 20000));
  buffer->Play(true);
  platform::SetOutputVolume(0.5);
  EXPECT_DOUBLE_EQ(platform::OutputVolume(), 32767 / 65535.0);
  std::vector<int16_t> out = Render(2);
  EXPECT_EQ(out[0], 20000 * 32767 / 65535);
  platform::SetOutputVolume(7.0);
  EXPECT_DOUBLE_EQ(platform::OutputVolume(), 1.0);
}

TEST_F(AudioOutputTest, BadFormatsAreRefused) {
  EXPECT_EQ(output_->CreateBuffer(Format(3, 44100, 16), std::vector<uint8_t>(12)), nullptr);
  EXPECT_EQ(output_->CreateBuffer(Format(1, 44100, 24), std::vector<uint8_t>(12)), nullptr);
  EXPECT_EQ(output_->CreateBuffer(Format(1, 0, 16), std::vector<uint8_t>(12)), nullptr);
  WaveFormat floating = Format(1, 44100, 16);
  floating.formatTag = 3;
  EXPECT_EQ(output_->CreateBuffer(floating, std::vector<uint8_t>(12)), nullptr);
  // A trailing partial frame is kept but never played.
  auto odd = output_->CreateBuffer(Format(1, 44100, 16), {1, 0, 2});
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->Size(), 3u);
}

struct SourceState {
  int calls = 0;
};

void AddOnes(void* user, int32_t* acc, int frames) {
  static_cast<SourceState*>(user)->calls++;
  for (int i = 0; i < frames * 2; ++i) acc[i] += 7;
}

TEST_F(AudioOutputTest, AttachedSourcesAreMixedUntilRemoved) {
  const GvAudioHost* host = output_->Host();
  ASSERT_EQ(host->version, GV_AUDIO_HOST_VERSION);
  EXPECT_EQ(host->sampleRate, 44100u);
  SourceState state;
  int id = host->addSource(host->context, &AddOnes, &state);
  ASSERT_GT(id, 0);
  std::vector<int16_t> out = Render(3);
  EXPECT_EQ(out[5], 7);
  EXPECT_EQ(state.calls, 1);
  host->removeSource(host->context, id);
  out = Render(3);
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(state.calls, 1);
}

TEST_F(AudioOutputTest, OneOutputIsSharedWhileHeld) {
  EXPECT_EQ(AudioOutput::Acquire(), output_);
  EXPECT_EQ(output_->DriverName(), "dummy");
}

}  // namespace

namespace {

// Without a sound card the sound library's complaints stay quiet and the program says once,
// in one line, that it goes on without sound. (On a machine with a card there is nothing to see.)
TEST(AudioOutputWithoutDevice, OneLineSaysTheGameRunsWithoutSound) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string kept = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::testing::internal::CaptureStderr();
  auto first = AudioOutput::Acquire();
  auto second = AudioOutput::Acquire();
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (before) setenv("SDL_AUDIODRIVER", kept.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  if (first != nullptr || second != nullptr) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(said, "No sound device could be opened: the game runs without sound.\n");
}

}  // namespace

namespace {

// The output opened ahead is what the first Acquire gets, shared with the next; once taken the
// opening no longer holds it, so the device closes when its users let go.
TEST(AudioOutputOpenedAhead, TheFirstAcquireTakesTheOutputAndTheOpeningLetsGo) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOutput::StartOpening();
  AudioOutput::StartOpening();  // while one opening runs, a second start is nothing
  std::shared_ptr<AudioOutput> first = AudioOutput::Acquire();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->DriverName(), "dummy");
  std::shared_ptr<AudioOutput> second = AudioOutput::Acquire();
  EXPECT_EQ(second, first);
  std::weak_ptr<AudioOutput> seen = first;
  first.reset();
  second.reset();
  EXPECT_TRUE(seen.expired());
}

// An opening that found no device answers the first Acquire; the next one tries afresh.
TEST(AudioOutputOpenedAhead, AFailedOpeningAnswersOnceAndTheNextAcquireTriesAgain) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string kept = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::testing::internal::CaptureStderr();
  AudioOutput::StartOpening();
  std::shared_ptr<AudioOutput> first = AudioOutput::Acquire();
  ::testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::shared_ptr<AudioOutput> next = AudioOutput::Acquire();
  if (before)
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  if (first != nullptr) GTEST_SKIP() << "this machine has a sound device";
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->DriverName(), "dummy");
}

}  // namespace
