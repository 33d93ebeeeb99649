/*
 * Checks the sound manager from loading a file to the mixed samples that come out. Most tests
 * write a small WAV file into a temporary folder, load it by name, take an instance, start it and
 * pull frames by hand, then compare samples, buffer settings or channel counts with numbers worked
 * out beforehand. The device is held, so sound advances just through Mix and fades just through
 * the manager's Update. The output volume and the library folder outlive a manager, so the tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "audio_test_support.h"
#include "engine/audio/DSoundInstance.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/PlainAudioHost.h"
#include "platform/CoreFiles.h"

namespace sound_manager_test {

using namespace audiotest;
using Nimb::DSoundInstance;
using Nimb::DSoundManager;
using Nimb::PlainAudioHost;

namespace {

// Only the address is used, as a window handle that is not null; with a null window the manager
// stays silent and Initialized() is false.
int gWindowStandIn;
const Nimb::AudioWindow kWindow = &gWindowStandIn;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetQuiet(true);
    host_.SetFixedTicks(50000);
    // This volume is set outside any manager, so a value left by an earlier test would scale the
    // samples mixed here.
    platform::SetOutputVolume(1.0);
    manager_ = std::make_unique<DSoundManager>(kWindow, false, host_);
    ASSERT_TRUE(manager_->Initialized()) << "the dummy audio driver should open";
    // Only the test's own Mix calls may advance the sound: the device thread pulls frames in
    // real time, and could play a short sound to its end between two lines of a test.
    manager_->Output()->HoldDevice(true);
  }
  // GoogleTest runs this even when an ASSERT in SetUp or in the test has failed, so the output
  // volume is restored in that case too.
  void TearDown() override {
    manager_.reset();
    platform::SetOutputVolume(1.0);
  }

  // Pulls the given number of frames and so moves playing sounds on. Samples are interleaved:
  // index 0 is the left channel of the first frame, index 1 the right.
  std::vector<int16_t> Mix(int frames) { return Render(*manager_->Output(), frames); }
  // Takes a channel with each successful call, whether or not the instance is played. The cast is
  // unchecked and passes null through, so a test that may run out of channels must check the
  // result.
  DSoundInstance* Instance(int id) { return static_cast<DSoundInstance*>(manager_->GetSoundInstance(id)); }
  // Equal samples make the mixed value depend on volume and pan alone, not on which frame is read.
  // Returns the id, or -1 if loading fails.
  int LoadConstant(const std::string& name, int16_t value, size_t frames) {
    WriteFile(folder_ / (name + ".wav"), MonoWav(std::vector<int16_t>(frames, value)));
    return manager_->LoadSound(name);
  }

  TempFolder folder_;
  // Built from folder_, so it must be declared after it.
  PlainAudioHost host_{folder_.Path() + "/appdata/"};
  std::unique_ptr<DSoundManager> manager_;
};

TEST(SoundVolume, DecibelCurve) {
  struct Case {
    double volume;
    int32_t attenuation;
  } cases[] = {{1.0, 0}, {0.5, -605}, {0.25, -1138}, {0.05, -1956}, {0.0432, -2000},
               {0.04, -10000}, {0.0, -10000}, {-1.0, -10000}};
  for (const Case& c : cases) EXPECT_EQ(Nimb::VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

TEST_F(SoundManagerTest, InstancesMixTheirSoundWithVolumeAndPan) {
  int id = LoadConstant("beep", 10000, 1000);
  ASSERT_EQ(id, 511);
  DSoundInstance* a = Instance(id);
  ASSERT_NE(a, nullptr);
  // The first argument loops the sound, the second releases the instance by itself once it stops.
  ASSERT_TRUE(a->Play(true, false));
  EXPECT_EQ(Mix(4)[0], 10000);

  a->SetVolume(0.5);  // -605 hundredths of a decibel: 10000 * 10^(-0.3025)
  EXPECT_EQ(Mix(4)[1], 4983);
  a->SetVolume(1.0);
  manager_->SetVolume(0.5);  // the effects volume re-applies to playing instances
  EXPECT_EQ(Mix(4)[1], 4983);
  manager_->SetVolume(1.0);

  // In hundredths of a decibel: a positive pan lowers the left channel, here by 20 dB, a factor of
  // ten.
  ASSERT_TRUE(manager_->SetBasePan(id, 2000));
  ASSERT_TRUE(manager_->SetBaseVolume(id, 0.25));
  // A looping sound never ends by itself, and would be mixed into the samples expected from b.
  a->Stop();
  DSoundInstance* b = Instance(id);  // base values apply to instances made afterwards
  b->Play(true, false);
  std::vector<int16_t> out = Mix(4);
  EXPECT_EQ(out[1], 2698);  // 10000 * 10^(-1138/2000) = 2697.7
  EXPECT_EQ(out[0], 270);   // and the pan takes another 20 dB off the left
  b->SetPan(-2000);         // base pan + pan = 0
  EXPECT_EQ(Mix(4)[0], 2698);
}

TEST_F(SoundManagerTest, PitchIsMeasuredFromTheDefaultFrequency) {
  DSoundInstance* a = Instance(LoadConstant("tone", 1, 100));
  ASSERT_NE(a, nullptr);
  struct Case {
    double semitones;
    uint32_t frequency;
  } cases[] = {{12, 88200}, {12, 88200}, {0, 44100}, {24, 100000}, {40, 100000},
               {-96, 172},    // 44100 / 2^8 = 172.3
               {-120, 100}};  // 44100 / 2^10 = 43.07, raised to the lowest frequency
  for (const Case& c : cases) {
    a->AdjustPitch(c.semitones);
    EXPECT_EQ(a->Buffer()->Frequency(), c.frequency) << c.semitones;
  }
}

// The step is added once per Update, whatever has been mixed. At the base volume the fade holds
// its value and clears its step.
TEST_F(SoundManagerTest, FadeInRisesToTheBaseVolume) {
  DSoundInstance* a = Instance(LoadConstant("tone", 1, 100));
  a->SetBaseVolume(0.5);
  a->FadeIn(0.25);
  EXPECT_EQ(a->GetVolume(), 0.0);
  const double expected[] = {0.25, 0.5, 0.5};
  for (double v : expected) {
    manager_->Update();
    EXPECT_DOUBLE_EQ(a->GetVolume(), v);
  }
  EXPECT_EQ(a->GetFadeStep(), 0.0);
}

TEST_F(SoundManagerTest, FadeOutStopsOnTheFifthUpdate) {
  DSoundInstance* a = Instance(LoadConstant("tone", 1000, 100));
  a->Play(true, false);
  a->FadeOut(true, 0.25, false);
  // The fourth update brings the volume to 0 but leaves the sound playing; the next one finds it
  // there and stops it.
  const double expected[] = {0.75, 0.5, 0.25, 0.0};
  for (double v : expected) {
    manager_->Update();
    EXPECT_DOUBLE_EQ(a->GetVolume(), v);
    EXPECT_TRUE(a->IsPlaying());
  }
  manager_->Update();
  EXPECT_EQ(a->GetVolume(), 0.0);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->IsReleased());
}

TEST_F(SoundManagerTest, FadeOutWithAutoReleaseFreesItsChannel) {
  DSoundInstance* a = Instance(LoadConstant("tone", 1000, 100));
  // Play is told not to release the instance, so the release has to come from the last argument of
  // FadeOut.
  a->Play(true, false);
  a->FadeOut(true, 0.5, true);
  // Two steps of 0.5 reach 0, and the third update stops the sound and gives its channel back.
  for (int i = 0; i < 3; ++i) manager_->Update();
  EXPECT_FALSE(a->IsPlaying());
  int total, free, playing;
  manager_->GetInstanceStats(total, free, playing);
  EXPECT_EQ(free, 32);
}

TEST_F(SoundManagerTest, ChannelsRunOutAndFinishedOnesAreReused) {
  int looped = LoadConstant("long", 1, 100);
  int shortId = LoadConstant("short", 1, 10);
  DSoundInstance* first = Instance(shortId);
  first->Play(false, true);
  // Starts at 1 because the short sound already holds one of the 32 channels. These loop, so only
  // the short one can end.
  for (int i = 1; i < 32; ++i) ASSERT_TRUE(Instance(looped)->Play(true, false)) << i;
  EXPECT_EQ(manager_->GetSoundInstance(looped), nullptr);
  Mix(20);  // the short sound ends
  EXPECT_NE(manager_->GetSoundInstance(looped), nullptr);
}

TEST_F(SoundManagerTest, InstanceStats) {
  int total = 0, free = 0, playing = 0;
  manager_->GetInstanceStats(total, free, playing);
  EXPECT_EQ(std::make_tuple(total, free, playing), std::make_tuple(32, 32, 0));
  int id = LoadConstant("tone", 1, 100);
  Instance(id)->Play(true, false);
  // Never played, yet it keeps its channel: 32 less this one and the looping one leaves 30 free.
  // The finished instance counts as free because it was started with auto-release.
  Instance(id);
  DSoundInstance* finished = Instance(id);
  finished->Play(false, true);
  Mix(200);
  manager_->GetInstanceStats(total, free, playing);
  EXPECT_EQ(std::make_tuple(total, free, playing), std::make_tuple(32, 30, 1));
}

TEST_F(SoundManagerTest, LoadingByPathReusesTheIdUntilReleased) {
  WriteFile(folder_ / "a.wav", MonoWav({1, 2, 3}));
  WriteFile(folder_ / "b.wav", MonoWav({4, 5, 6}));
  int a = manager_->LoadSound("a");
  EXPECT_EQ(a, 511);
  EXPECT_EQ(manager_->LoadSound("a"), 511);
  // Ids for sounds loaded by path are handed out from 511 downwards.
  EXPECT_EQ(manager_->LoadSound("b"), 510);
  EXPECT_EQ(manager_->GetNumSounds(), 2);
  EXPECT_EQ(manager_->GetSoundName(511), "a");
  // This search finds an id at the other end of the range, away from those given out by path.
  EXPECT_EQ(manager_->GetFreeSoundId(), 0);
  manager_->ReleaseSound(511);
  EXPECT_EQ(manager_->GetSoundName(511), "");
  // A path that is still loaded keeps its id even though the higher 511 is free; the released one
  // then takes 511 again.
  EXPECT_EQ(manager_->LoadSound("b"), 510);
  EXPECT_EQ(manager_->LoadSound("a"), 511);
  manager_->ReleaseSounds();
  EXPECT_EQ(manager_->GetNumSounds(), 0);
  EXPECT_EQ(manager_->GetSoundName(510), "b");  // names stay after releasing every sound
}

TEST_F(SoundManagerTest, AFailedLoadLeavesNoDeadId) {
  EXPECT_EQ(manager_->LoadSound("missing"), -1);
  // If the name stayed behind, the next load by this path would find id 511 with no sound in it.
  EXPECT_EQ(manager_->GetSoundName(511), "");
  WriteFile(folder_ / "missing.wav", MonoWav({7, 7, 7, 7}));
  int id = manager_->LoadSound("missing");
  ASSERT_EQ(id, 511);
  DSoundInstance* a = Instance(id);
  ASSERT_NE(a, nullptr);
  a->Play(true, false);
  EXPECT_EQ(Mix(2)[0], 7);
}

TEST_F(SoundManagerTest, IdsOutOfRange) {
  int id = LoadConstant("tone", 1, 100);
  EXPECT_NE(manager_->GetSoundInstance(511), nullptr);
  // Valid ids run from 0 to 511, so 512 is the first one past the end.
  EXPECT_EQ(manager_->GetSoundInstance(512), nullptr);
  EXPECT_EQ(manager_->GetSoundInstance(3), nullptr);  // nothing loaded there
  EXPECT_FALSE(manager_->LoadSound(512, "tone"));
  EXPECT_FALSE(manager_->SetBaseVolume(512, 1.0));
  EXPECT_FALSE(manager_->SetBasePan(512, 0));
  EXPECT_FALSE(manager_->SetSoundFadeOut(512, true, 0.1));
  EXPECT_TRUE(manager_->SetSoundFadeOut(id, true, 0.1));
  EXPECT_EQ(manager_->GetSoundDuration(512), 0.0f);
  // -1 is what a failed load returns, so it can reach this call.
  EXPECT_EQ(manager_->GetSoundDuration(-1), 0.0f);
  EXPECT_EQ(manager_->GetSoundName(512), "");
  manager_->ReleaseSound(100000);
  EXPECT_EQ(manager_->GetNumSounds(), 1);
}

TEST_F(SoundManagerTest, DurationAndPosition) {
  int id = LoadConstant("second", 5, 44100);
  EXPECT_FLOAT_EQ(manager_->GetSoundDuration(id), 1.0f);
  DSoundInstance* a = Instance(id);
  EXPECT_FLOAT_EQ(a->GetDuration(), 1.0f);
  a->SetPosition(0.5f);
  // Positions count bytes, not frames: half of 44100 two-byte frames is 44100 bytes.
  EXPECT_EQ(a->Buffer()->Position(), 44100u);
  a->SetPosition(-3.0f);
  EXPECT_EQ(a->Buffer()->Position(), 0u);

  // Ten frames at 1000 frames a second hold 20 bytes: a time past them reads back as the end
  // (0.0105 s is 20.99 bytes; 0.004 s in single precision is 8.0000004).
  WriteFile(folder_ / "short.wav", MonoWav(std::vector<int16_t>(10, 7), 1000));
  DSoundInstance* b = Instance(manager_->LoadSound("short"));
  ASSERT_NE(b, nullptr);
  struct Case {
    float seconds;
    uint32_t position;
  } cases[] = {{0.004f, 8}, {0.0105f, 20}, {0.5f, 20}, {1000.0f, 20}, {1e30f, 20}};
  // 1e30 seconds would be 2e33 bytes, far beyond uint32_t. C++ leaves such a conversion undefined,
  // so the expected 20 needs the limit applied before the time becomes an integer.
  for (const Case& c : cases) {
    b->SetPosition(c.seconds);
    EXPECT_EQ(b->Buffer()->Position(), c.position) << c.seconds;
  }
}

TEST_F(SoundManagerTest, StopAllSoundsKeepsAutoRelease) {
  int id = LoadConstant("tone", 1, 100);
  DSoundInstance* keep = Instance(id);
  DSoundInstance* drop = Instance(id);
  // Both loop, so only StopAllSounds can end them; they differ in the auto-release flag alone.
  keep->Play(true, false);
  drop->Play(true, true);
  manager_->StopAllSounds();
  EXPECT_FALSE(keep->IsPlaying());
  EXPECT_FALSE(keep->IsReleased());
  EXPECT_TRUE(drop->IsReleased());
}

TEST_F(SoundManagerTest, MasterVolumeIsTheProgramsOwnGain) {
  int id = LoadConstant("tone", 20000, 100);
  Instance(id)->Play(true, false);
  manager_->SetMasterVolume(0.5);
  // The volume is kept in 65535 steps: 0.5 x 65535 = 32767.5 is cut to 32767 and reads back
  // slightly below 0.5.
  EXPECT_DOUBLE_EQ(manager_->GetMasterVolume(), 32767 / 65535.0);
  // Integer division cuts 9999.8 to 9999.
  EXPECT_EQ(Mix(2)[0], 20000 * 32767 / 65535);
}

TEST(SoundManagerSilent, WithoutAWindowNothingPlaysAndNothingFails) {
  TempFolder folder;
  PlainAudioHost host(folder.Path() + "/");
  DSoundManager manager(nullptr, false, host);
  EXPECT_FALSE(manager.Initialized());
  // No such file exists: without a window a load reports success, so callers need no special case
  // for a silent machine.
  EXPECT_TRUE(manager.LoadSound(5, "anything"));
  EXPECT_EQ(manager.LoadSound("anything"), 511);
  Nimb::SoundInstance* a = manager.GetSoundInstance(5);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Play(true, false));
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(a->GetDuration(), 0.0f);
  manager.SetMasterVolume(0.25);
  // One step of the stored volume is about 0.000015, well within the tolerance.
  EXPECT_NEAR(manager.GetMasterVolume(), 0.25, 1e-4);
  // No fixture restores the volume here, and later tests would be mixed at a quarter of it.
  manager.SetMasterVolume(1.0);
}

TEST(SoundManagerLibrary, AMissingSampleLibraryOnlyTurnsMp3Off) {
  TempFolder folder;
  PlainAudioHost host(folder.Path() + "/");
  host.SetQuiet(true);
  Nimb::SetAudioLibraryFolder(folder.Path());
  DSoundManager manager(kWindow, true, host);
  // Put back before the first assertion, since a failed ASSERT leaves the test at once and would
  // keep the folder set for later tests.
  Nimb::SetAudioLibraryFolder("");
  EXPECT_TRUE(manager.Initialized());
  EXPECT_FALSE(manager.UsesFMod());
  ASSERT_EQ(host.Problems().size(), 1u);
  // rfind from position 0 matches only at the start, so the rest of the message is left open.
  EXPECT_EQ(host.Problems()[0].rfind(std::string("Can't find ") + Nimb::kSampleMusicLibraryFile, 0), 0u);
}

}  // namespace

TEST_F(SoundManagerTest, PanSumsBeyondThirtyTwoBitsHoldTheirSide) {
  // The buffer's pan is base pan + pan, limited by the buffer to -10000 .. 10000. A sum past
  // the 32-bit range must keep its sign instead of wrapping round to the other side.
  int id = LoadConstant("beep", 10000, 1000);
  struct Case {
    int basePan;
    int pan;
    int32_t applied;
  } cases[] = {
      {5000, 4999, 9999},   {5000, 5000, 10000},  {5000, 5001, 10000},
      {INT_MAX, 0, 10000},  {INT_MAX, 1, 10000},  {INT_MAX, INT_MAX, 10000},
      {INT_MIN, 0, -10000}, {INT_MIN, -1, -10000}, {INT_MIN, INT_MIN, -10000},
      {INT_MAX, INT_MIN, -1},
  };
  // The last case shows that the sum is taken in full before it is limited: limiting each part
  // first would give 10000 - 10000 = 0, not -1.
  for (const Case& c : cases) {
    ASSERT_TRUE(manager_->SetBasePan(id, c.basePan));
    DSoundInstance* a = Instance(id);
    ASSERT_NE(a, nullptr);
    a->SetPan(c.pan);
    EXPECT_EQ(a->Buffer()->Pan(), c.applied) << c.basePan << " + " << c.pan;
    // Gives the channel back, so the number of cases is not bound by the 32 channels.
    a->Release();
  }
  // Heard: fully right leaves the left channel silent.
  ASSERT_TRUE(manager_->SetBasePan(id, INT_MAX));
  DSoundInstance* right = Instance(id);
  right->SetPan(1);
  ASSERT_TRUE(right->Play(true, false));
  std::vector<int16_t> out = Mix(4);
  // A pan of 10000 takes 100 dB off the left: 10000 x 10^-5 = 0.1, which becomes 0.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 10000);
}

TEST_F(SoundManagerTest, InfiniteAndUndefinedVolumes) {
  // The curve has no upper end: every volume above 1 comes out above 0 dB (2.0: (log10(19) - 1)
  // x 2333 = 650.3), which the buffer plays at full volume. An infinite volume is the same;
  // a volume that is not a number, or whose product with a zero factor is not one, is silence.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Nimb::VolumeToAttenuation(2.0), 650);
  EXPECT_GT(Nimb::VolumeToAttenuation(inf), 0);
  EXPECT_GT(Nimb::VolumeToAttenuation(std::numeric_limits<double>::max()), 0);
  EXPECT_EQ(Nimb::VolumeToAttenuation(-inf), -10000);
  EXPECT_EQ(Nimb::VolumeToAttenuation(nan), -10000);

  DSoundInstance* a = Instance(LoadConstant("beep", 10000, 1000));
  ASSERT_TRUE(a->Play(true, false));
  struct Case {
    double volume;
    // Passed to the manager's SetVolume, the effects volume, and not to SetMasterVolume.
    double master;
    int32_t applied;
    int16_t heard;
  } cases[] = {
      {inf, 1.0, 0, 10000}, {2.0, 1.0, 0, 10000}, {1.0, inf, 0, 10000},
      {-inf, 1.0, -10000, 0}, {nan, 1.0, -10000, 0}, {0.0, inf, -10000, 0},  // 0 x inf is not a number
  };
  for (const Case& c : cases) {
    manager_->SetVolume(c.master);
    // Set last, so the buffer ends up with the product of this case's two values; the line before
    // still combined the new effects volume with the previous case's volume.
    a->SetVolume(c.volume);
    EXPECT_EQ(a->Buffer()->Volume(), c.applied) << c.volume << " x " << c.master;
    EXPECT_EQ(Mix(4)[1], c.heard) << c.volume << " x " << c.master;
  }
  manager_->SetVolume(1.0);
}

TEST_F(SoundManagerTest, SilentSoundStandsInMemoryUnderItsPathAndWritesNothing) {
  const std::string path = folder_ / "missing";
  ASSERT_EQ(manager_->LoadSound(path), -1);
  // Registers a sound without a file under the path that has just failed to load.
  const int id = manager_->LoadSilentSound(path);
  ASSERT_NE(id, -1);
  EXPECT_EQ(manager_->LoadSound(path), id) << "a later load by the same path finds the silence";
  EXPECT_EQ(manager_->LoadSilentSound(path), id);
  EXPECT_FALSE(platform::FileExists(path + ".wav"));
  // Two samples of a mono 16-bit sound at 22050 Hz.
  EXPECT_FLOAT_EQ(manager_->GetSoundDuration(id), 4.0f / 44100.0f);
  DSoundInstance* instance = Instance(id);
  ASSERT_NE(instance, nullptr);
  ASSERT_TRUE(instance->Play(false, false));
  for (int16_t sample : Mix(8)) EXPECT_EQ(sample, 0);
  // No file was ever written, so once the name is gone the path fails to load as it did at first.
  manager_->ReleaseSound(id);
  EXPECT_EQ(manager_->LoadSound(path), -1) << "released with its name";
}

}  // namespace sound_manager_test
