// The two music libraries loaded from the build, mixed into the output on the dummy driver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <typeinfo>

#include "audio_test_support.h"
#include "engine/audio/BassInstance.h"
#include "engine/audio/BassMusicInterface.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/FModInstance.h"
#include "engine/audio/FModMusicInterface.h"
#include "engine/audio/MusicInterfaceFactory.h"
#include "engine/audio/PlainAudioHost.h"
#include "engine/audio/SoundByteReader.h"
#include "platform/FileLookup.h"
#include "tests/platform/fifo_rescue.h"
#include "tools/ModuleWriter.h"

namespace music_library_test {

using namespace audiotest;
using Nimb::MusicInterface;

namespace {

int gWindowStandIn;
const Nimb::AudioWindow kWindow = &gWindowStandIn;

// Order 0 plays a loud looping square wave; order 1 switches the channel to a silent sample.
std::vector<uint8_t> TwoOrderModule() {
  using namespace gvtools;
  ModSample loud{"loud", SquareWave(64, 8, 100), 64, true};
  ModSample quiet{"quiet", std::vector<int8_t>(64, 0), 64, true};
  ModPattern sound, silence;
  sound.notes.push_back({0, 0, 428, 1, 0, 0});
  silence.notes.push_back({0, 0, 428, 2, 0, 0});
  return WriteModule("test", {loud, quiet}, {sound, silence}, {0, 1});
}

// The loudest sample of the last `tail` frames of the next `frames` frames.
int Loudness(platform::AudioOutput& output, int frames, int tail) {
  std::vector<int16_t> out = Render(output, frames);
  return MaxAbs(std::vector<int16_t>(out.end() - tail * 2, out.end()));
}

class MusicLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBuiltAudioLibraries();
    host_.SetQuiet(true);
    platform::SetOutputVolume(1.0);
    output_ = platform::AudioOutput::Acquire();
    ASSERT_NE(output_, nullptr);
    output_->HoldDevice(true);
    WriteFile(folder_ / "tune.mod", TwoOrderModule());
  }
  void TearDown() override { Nimb::SetAudioLibraryFolder(""); }

  int Loud(int frames = 4410) { return Loudness(*output_, frames, frames / 2); }

  TempFolder folder_;
  Nimb::PlainAudioHost host_{folder_.Path() + "/"};
  std::shared_ptr<platform::AudioOutput> output_;
};

TEST_F(MusicLibraryTest, ModuleSongsPlayPauseFadeAndStop) {
  std::unique_ptr<MusicInterface> music = Nimb::CreateMusicInterface(kWindow, false, false, host_);
  ASSERT_NE(dynamic_cast<Nimb::BassMusicInterface*>(music.get()), nullptr) << host_.Problems().size();
  ASSERT_TRUE(music->LoadMusic(1, "tune.mod"));
  EXPECT_FALSE(music->LoadMusic(2, "missing.mod"));
  WriteFile(folder_ / "junk.mod", std::vector<uint8_t>(300, 'j'));
  EXPECT_FALSE(music->LoadMusic(2, "junk.mod"));

  EXPECT_EQ(Loud(), 0) << "nothing plays before PlayMusic";
  music->PlayMusic(1, 0, false);
  EXPECT_TRUE(music->IsPlaying(1));
  EXPECT_GT(Loud(), 3000);
  music->PlayMusic(1, 1, false);  // the silent order
  EXPECT_EQ(Loud(), 0);
  music->PlayMusic(1, 0, false);
  EXPECT_GT(Loud(), 3000);

  music->SetVolume(0.0);
  EXPECT_EQ(Loud(), 0);
  music->SetVolume(1.0);
  music->PauseMusic(1);
  EXPECT_FALSE(music->IsPlaying(1));
  EXPECT_EQ(Loud(), 0);
  music->ResumeMusic(1);
  EXPECT_TRUE(music->IsPlaying(1));
  EXPECT_GT(Loud(), 3000);

  music->FadeOut(1, true, 0.25);
  for (int i = 0; i < 4; ++i) {
    music->Update();
    EXPECT_TRUE(music->IsPlaying(1)) << i;
  }
  music->Update();
  EXPECT_FALSE(music->IsPlaying(1));
  EXPECT_EQ(Loud(), 0);
  music->UnloadAllMusic();
}

TEST_F(MusicLibraryTest, OggStreamsPlayFromAByteOffset) {
  ASSERT_TRUE(MakeOggTone(folder_ / "song.ogg", 44100, 1.0));
  std::unique_ptr<MusicInterface> music = Nimb::CreateMusicInterface(kWindow, false, false, host_);
  ASSERT_TRUE(music->LoadMusic(2, "song.ogg"));
  music->PlayMusic(2, -1, true);
  int loud = Loud();
  EXPECT_GT(loud, 10000);  // a sine at half of full scale
  EXPECT_LT(loud, 20000);
  // 0.9 seconds in (16-bit mono bytes), without looping, the stream ends within 0.2 seconds.
  music->PlayMusic(2, 2 * 39690, true);
  EXPECT_TRUE(music->IsPlaying(2));
  Render(*output_, 8820);
  EXPECT_FALSE(music->IsPlaying(2));
  music->PlayMusic(2, 2 * 39690, false);  // looping goes on
  Render(*output_, 8820);
  EXPECT_TRUE(music->IsPlaying(2));
  EXPECT_GT(Loud(), 10000);
}

TEST_F(MusicLibraryTest, AMissingLibraryGivesTheSilentInterface) {
  Nimb::SetAudioLibraryFolder(folder_.Path());
  for (bool fmod : {false, true}) {
    std::unique_ptr<MusicInterface> music = Nimb::CreateMusicInterface(kWindow, false, fmod, host_);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(typeid(*music), typeid(MusicInterface));
    EXPECT_FALSE(music->LoadMusic(1, "tune.mod"));
  }
  ASSERT_EQ(host_.Problems().size(), 2u);
  EXPECT_EQ(host_.Problems()[0].rfind(std::string("Can't find ") + Nimb::kModuleMusicLibraryFile, 0), 0u);
  EXPECT_EQ(host_.Problems()[1].rfind(std::string("Can't find ") + Nimb::kSampleMusicLibraryFile, 0), 0u);
  UseBuiltAudioLibraries();
  std::unique_ptr<MusicInterface> off = Nimb::CreateMusicInterface(kWindow, true, false, host_);
  EXPECT_EQ(typeid(*off), typeid(MusicInterface));
}

// Each library under the other's name: the loader reports the first function the table
// needs and does not find, in each library's own wording, and gives no table.
TEST_F(MusicLibraryTest, ALibraryWithoutTheTablesFunctionsIsRefused) {
  const std::filesystem::path built = Nimb::AudioLibraryFolder();
  std::filesystem::copy_file(built / Nimb::kSampleMusicLibraryFile, folder_ / Nimb::kModuleMusicLibraryFile);
  std::filesystem::copy_file(built / Nimb::kModuleMusicLibraryFile, folder_ / Nimb::kSampleMusicLibraryFile);
  Nimb::SetAudioLibraryFolder(folder_.Path());
  EXPECT_EQ(Nimb::BASS_INSTANCE::Acquire(host_), nullptr);
  EXPECT_EQ(Nimb::FMOD_INSTANCE::Acquire(host_), nullptr);
  ASSERT_EQ(host_.Problems().size(), 2u);
  EXPECT_EQ(host_.Problems()[0], std::string("BASS_Init function not found in ") + Nimb::kModuleMusicLibraryFile);
  EXPECT_EQ(host_.Problems()[1],
            std::string("\"FSOUND_SetBufferSize\" function not found in ") + Nimb::kSampleMusicLibraryFile);
}

// The library is unloaded when its last user goes and loaded afresh by the next: its state
// goes with it each time (the leak check at the program's end finds a copy left behind).
TEST_F(MusicLibraryTest, ALibraryLoadedAgainLeavesNoCopyOfItsStateBehind) {
  ASSERT_TRUE(MakeOggTone(folder_ / "again.ogg", 22050, 0.2));
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<MusicInterface> modules = Nimb::CreateMusicInterface(kWindow, false, false, host_);
    ASSERT_NE(dynamic_cast<Nimb::BassMusicInterface*>(modules.get()), nullptr) << round;
    ASSERT_TRUE(modules->LoadMusic(1, "tune.mod")) << round;
    modules->PlayMusic(1, 0, false);
    Nimb::DSoundManager manager(kWindow, true, host_);
    ASSERT_TRUE(manager.UsesFMod()) << round;
    EXPECT_GE(manager.LoadSound("again"), 0) << round;
  }
}

TEST_F(MusicLibraryTest, SampleLibraryDecodesForTheSoundManagerButNotMp3) {
  ASSERT_TRUE(MakeOggTone(folder_ / "sfxm.ogg", 22050, 0.2));
  WriteFile(folder_ / "sfxm.mp3", std::vector<uint8_t>(500, 0xFF));
  WriteFile(folder_ / "cut.mp3", MonoWav({100, 200, 300}));  // the library reads what the bytes are
  Nimb::DSoundManager manager(kWindow, true, host_);
  ASSERT_TRUE(manager.UsesFMod());
  int id = manager.LoadSound("sfxm");
  ASSERT_GE(id, 0);
  EXPECT_EQ(manager.SourceBuffer(id)->Format().samplesPerSec, 22050u);
  std::vector<uint8_t> cache = ReadFile(platform::ToSlashes(manager.GetCachePath("sfxm")));
  ASSERT_GT(cache.size(), 60u);
  EXPECT_EQ(std::string(cache.begin() + 46, cache.begin() + 54), "sfxm.ogg");

  EXPECT_TRUE(manager.LoadFModSound(3, "cut.mp3"));
  EXPECT_EQ(manager.SourceBuffer(3)->Samples(), (std::vector<uint8_t>{100, 0, 200, 0, 44, 1}));
}

// The sample library opens the files the host names itself: only regular files up to the
// sound file limit, and a FIFO under the name is refused without waiting for a writer.
TEST_F(MusicLibraryTest, TheSampleLibraryReadsOnlyRegularFilesUpToTheSoundLimit) {
  Nimb::DSoundManager manager(kWindow, true, host_);
  ASSERT_TRUE(manager.UsesFMod());
  const size_t limit = static_cast<size_t>(Nimb::kMaxSoundFileBytes);
  for (size_t size : {limit - 1, limit, limit + 1}) {
    WriteFile(folder_ / "big.mp3", WavOfSize(size));
    EXPECT_EQ(manager.LoadFModSound(3, "big.mp3"), size <= limit) << size;
  }
  const std::string fifo = folder_ / "fifo.mp3";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  bool loaded = true;
  EXPECT_TRUE(testutil::OpenedWithoutWaiting(fifo, [&] { loaded = manager.LoadFModSound(4, "fifo.mp3"); }));
  EXPECT_FALSE(loaded);
  std::unique_ptr<MusicInterface> music = Nimb::CreateMusicInterface(kWindow, false, true, host_);
  ASSERT_NE(dynamic_cast<Nimb::FModMusicInterface*>(music.get()), nullptr);
  EXPECT_TRUE(testutil::OpenedWithoutWaiting(fifo, [&] { loaded = music->LoadMusic(2, "fifo.mp3"); }));
  EXPECT_FALSE(loaded);
}

TEST_F(MusicLibraryTest, SampleMusicInterface) {
  ASSERT_TRUE(MakeOggTone(folder_ / "one/s.ogg", 22050, 0.3));
  ASSERT_TRUE(MakeOggTone(folder_ / "two/s.ogg", 22050, 0.5));
  ASSERT_TRUE(MakeOggTone(folder_ / "fast.ogg", 44100, 0.2));
  Nimb::DSoundManager manager(kWindow, true, host_);  // starts the library
  std::unique_ptr<MusicInterface> base = Nimb::CreateMusicInterface(kWindow, false, true, host_);
  auto* music = dynamic_cast<Nimb::FModMusicInterface*>(base.get());
  ASSERT_NE(music, nullptr);

  ASSERT_TRUE(music->LoadMusic(1, "tune.mod"));
  music->PlayMusic(1, 0, false);
  EXPECT_TRUE(music->IsPlaying(1));
  EXPECT_GT(Loud(), 3000);
  music->PauseMusic(1);
  EXPECT_EQ(Loud(), 0);
  music->ResumeMusic(1);
  EXPECT_GT(Loud(), 3000);
  music->FadeOut(1, true, 0.5);
  music->Update();
  music->Update();
  EXPECT_TRUE(music->IsPlaying(1));
  music->Update();
  EXPECT_FALSE(music->IsPlaying(1));
  EXPECT_EQ(Loud(), 0);
  music->FadeIn(1, 0, 0.5, false);  // from silence: started again
  EXPECT_TRUE(music->IsPlaying(1));
  EXPECT_EQ(Loud(), 0);
  music->Update();
  EXPECT_GT(Loud(), 3000);
  music->StopMusic(1);
  EXPECT_FALSE(music->IsPlaying(1));
  EXPECT_EQ(Loud(), 0);

  ASSERT_TRUE(music->LoadSampleSong(5, "one/s", true));
  ASSERT_TRUE(music->LoadSampleSong(6, "two/s", false));
  std::string cacheOne = platform::ToSlashes(music->GetCachePath("one/s"));
  std::string cacheTwo = platform::ToSlashes(music->GetCachePath("two/s"));
  EXPECT_NE(cacheOne, cacheTwo);
  EXPECT_EQ(ReadFile(cacheOne).size(), 44u + 22050 * 2 * 3 / 10);
  EXPECT_EQ(ReadFile(cacheTwo).size(), 44u + 22050 * 2 * 5 / 10);
  music->PlayMusic(5, 0, false);
  EXPECT_GT(Loud(), 10000);
  music->SetVolume(0.0);
  EXPECT_EQ(Loud(), 0);
  music->SetVolume(1.0);
  music->StopMusic(5);

  // A cached sample loads without its source.
  fs::remove(folder_ / "one/s.ogg");
  EXPECT_TRUE(music->LoadSampleSong(7, "one/s", false));

  EXPECT_FALSE(music->LoadJoinedSampleSong(8, "two/s", "fast", true)) << "22050 Hz and 44100 Hz";
  EXPECT_TRUE(music->LoadJoinedSampleSong(9, "one/s", "two/s", true));
  music->PlayMusic(9, 0, false);
  EXPECT_GT(Loud(), 10000);
}

// The program may end while the sound device's thread is still mixing the music (the crash
// report of the menu demonstration showed the mix of the module library reading its freed
// channels at the end): what the mix reads must outlive the end of the program.
TEST_F(MusicLibraryTest, TheProgramEndsWhileTheMusicIsStillMixed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(30);  // an end that never comes fails as well
        std::unique_ptr<MusicInterface> music = Nimb::CreateMusicInterface(kWindow, false, false, host_);
        if (!music->LoadMusic(1, "tune.mod")) std::_Exit(3);
        music->PlayMusic(1, 0, false);
        std::atomic<int> mixes{0};
        platform::AudioOutput& output = *output_;
        std::thread([&output, &mixes] {
          for (;;) {
            Render(output, 64);
            ++mixes;
          }
        }).detach();
        while (mixes.load() < 20) std::this_thread::yield();
        music.release();  // as at the program's end: nothing is taken down before the exit
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace music_library_test
