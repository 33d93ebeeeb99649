// The music interfaces against recording stand-ins for the two libraries: what each
// operation passes, in which order.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "audio_test_support.h"
#include "engine/audio/BassMusicInterface.h"
#include "engine/audio/FModMusicInterface.h"
#include "engine/audio/PlainAudioHost.h"

using namespace audiotest;
using Nimb::BASS_INSTANCE;
using Nimb::BassMusicInterface;
using Nimb::FMOD_INSTANCE;
using Nimb::FModMusicInterface;

namespace {

// Journal of the library calls, one string per call: its name, then the logged arguments separated
// by spaces. Tests clear it just before the step they examine and compare the whole list, so an
// extra, missing or reordered call fails.
std::vector<std::string> gCalls;
// Modules and streams draw from this one counter. FakeBass sets it to 100 and each load increments
// before returning, so the first load gets 101.
uint32_t gNextHandle = 0;
std::map<uint32_t, uint32_t> gActive;

template <typename... Args>
void Log(const char* name, Args... args) {
  std::ostringstream s;
  s << name;
  ((s << ' ' << args), ...);
  gCalls.push_back(s.str());
}

// Builds the BASS function table and resets the shared state, so handles start again at 101.
// `newer` decides which init, volume and module-load entries are filled; their counterparts from
// the other interface are left as BASS_INSTANCE makes them.
std::shared_ptr<BASS_INSTANCE> FakeBass(bool newer) {
  gCalls.clear();
  gActive.clear();
  gNextHandle = 100;
  auto b = std::make_shared<BASS_INSTANCE>();
  b->newer = newer;
  if (newer) {
    b->BASS_Init = [](int d, uint32_t f, uint32_t fl, void*, const void*) { Log("Init", d, f, fl); return 1; };
    b->BASS_SetConfig = [](uint32_t o, uint32_t v) { Log("SetConfig", o, v); return 1; };
    b->BASS_MusicLoad = [](int mem, const void*, uint64_t off, uint32_t len, uint32_t fl, uint32_t fr) {
      // The data pointer is left out of the journal, as its value differs from run to run; the
      // length identifies the file instead.
      Log("MusicLoad", mem, off, len, fl, fr);
      return ++gNextHandle;
    };
  } else {
    b->BASS_InitOlder = [](int d, uint32_t f, uint32_t fl, void*) { Log("InitOlder", d, f, fl); return 1; };
    b->BASS_SetGlobalVolumes = [](int m, int s, int t) { Log("SetGlobalVolumes", m, s, t); return 1; };
    b->BASS_MusicLoadOlder = [](int mem, const void*, uint64_t off, uint32_t len, uint32_t fl) {
      Log("MusicLoad", mem, off, len, fl);
      return ++gNextHandle;
    };
  }
  b->BASS_Free = [] { Log("Free"); return 1; };
  b->BASS_Stop = [] { Log("Stop"); return 1; };
  b->BASS_Start = [] { Log("Start"); return 1; };
  b->BASS_ChannelStop = [](uint32_t h) { Log("ChannelStop", h); return 1; };
  b->BASS_ChannelPlay = [](uint32_t h, int r) { Log("ChannelPlay", h, r); return 1; };
  b->BASS_ChannelPause = [](uint32_t h) { Log("ChannelPause", h); return 1; };
  b->BASS_ChannelSetAttributes = [](uint32_t h, int f, int v, int p) { Log("SetAttributes", h, f, v, p); return 1; };
  b->BASS_ChannelSetPosition = [](uint32_t h, uint64_t p) { Log("SetPosition", h, p); return 1; };
  b->BASS_ChannelIsActive = [](uint32_t h) { return gActive[h]; };
  b->BASS_ChannelSetFlags = [](uint32_t h, uint32_t f) { Log("SetFlags", h, f); return 1; };
  b->BASS_MusicFree = [](uint32_t h) { Log("MusicFree", h); return 1; };
  b->BASS_MusicSetAttribute = [](uint32_t h, uint32_t a, uint32_t v) { Log("MusicSetAttribute", h, a, v); return 1; };
  b->BASS_StreamCreateFile = [](int mem, const void*, uint64_t off, uint64_t len, uint32_t fl) {
    Log("StreamCreateFile", mem, off, len, fl);
    return ++gNextHandle;
  };
  b->BASS_StreamFree = [](uint32_t h) { Log("StreamFree", h); return 1; };
  return b;
}

using Calls = std::vector<std::string>;

class BassInterfaceTest : public ::testing::Test {
 protected:
  // When an interface already exists, it is destroyed only after its replacement has been built,
  // so its closing calls land in gCalls behind the new one's opening calls. Clear the journal or
  // look at its last entry after a second Start.
  void Start(bool newer) {
    music_ = std::make_unique<BassMusicInterface>(FakeBass(newer), nullptr);
    WriteFile(folder_ / "tune.mo3", std::vector<uint8_t>(123, 1));
    WriteFile(folder_ / "song.OGG", std::vector<uint8_t>(45, 2));
  }
  // Loads the module as song 1 (handle 101) and the stream as song 2 (handle 102).
  void LoadBoth() {
    ASSERT_TRUE(music_->LoadMusic(1, "tune.mo3"));
    ASSERT_TRUE(music_->LoadMusic(2, "song.OGG"));
    gCalls.clear();
  }
  // Makes the temporary folder current, which is why songs load by bare file name. Declared before
  // music_, it is removed after the interface has gone.
  TempFolder folder_;
  std::unique_ptr<BassMusicInterface> music_;
};

TEST_F(BassInterfaceTest, StartAndShutDown) {
  Start(true);
  EXPECT_EQ(gCalls, (Calls{"Init 1 44100 0", "SetConfig 0 2000", "Start"}));
  gCalls.clear();
  // Destroying the interface must stop output before freeing the library. The explicit reset also
  // keeps these two calls out of the list checked after the next Start.
  music_.reset();
  EXPECT_EQ(gCalls, (Calls{"Stop", "Free"}));
  Start(false);
  EXPECT_EQ(gCalls, (Calls{"InitOlder -1 44100 0", "Start"}));
}

// Extensions match whatever their case: .OGG and .Mp3 become streams, while .mo3 and a name
// without an extension go to the module loader.
TEST_F(BassInterfaceTest, ExtensionsChooseStreamOrModule) {
  Start(true);
  gCalls.clear();
  WriteFile(folder_ / "a.Mp3", std::vector<uint8_t>(3, 0));
  WriteFile(folder_ / "noext", std::vector<uint8_t>(4, 0));
  EXPECT_TRUE(music_->LoadMusic(1, "tune.mo3"));
  EXPECT_TRUE(music_->LoadMusic(2, "song.OGG"));
  EXPECT_TRUE(music_->LoadMusic(3, "a.Mp3"));
  EXPECT_TRUE(music_->LoadMusic(4, "noext"));
  // A file that cannot be read fails before the library is called, so the list below has four
  // entries for five loads.
  EXPECT_FALSE(music_->LoadMusic(5, "missing.ogg"));
  // Modules are given their length: from memory there is no other way to know it.
  EXPECT_EQ(gCalls, (Calls{"MusicLoad 1 0 123 516 0", "StreamCreateFile 1 0 45 0", "StreamCreateFile 1 0 3 0",
                           "MusicLoad 1 0 4 516 0"}));
  EXPECT_EQ(music_->GetSong(1)->musicHandle, 101u);
  EXPECT_EQ(music_->GetSong(2)->streamHandle, 102u);
  // The stream plays from memory, so the song has to keep the file's bytes for as long as the
  // handle is in use.
  EXPECT_EQ(music_->GetSong(2)->streamData.size(), 45u);
  EXPECT_EQ(music_->GetSong(5), nullptr);

  Start(false);
  ASSERT_TRUE(music_->LoadMusic(1, "tune.mo3"));
  // The older loader takes one argument fewer, and its flags are 4 where the newer one gets 516
  // (512 + 4).
  EXPECT_EQ(gCalls.back(), "MusicLoad 1 0 123 4");
}

// The second file is opened first, taking handle 103, and released once the id proves to be taken.
// The load still returns true, so success does not mean that the new file is the one kept.
TEST_F(BassInterfaceTest, AnIdInUseKeepsItsFirstSong) {
  Start(true);
  LoadBoth();
  EXPECT_TRUE(music_->LoadMusic(1, "song.OGG"));
  EXPECT_EQ(music_->GetSong(1)->musicHandle, 101u);
  EXPECT_EQ(gCalls, (Calls{"StreamCreateFile 1 0 45 0", "StreamFree 103"}));
}

// Volumes reach the library as whole percentages: the maximum of 0.5 is logged as 50. An order of
// 0 or more adds a second stop, a position and flags before the channel plays.
TEST_F(BassInterfaceTest, PlayingAModuleStartsAtItsOrder) {
  Start(true);
  LoadBoth();
  music_->SetSongMaxVolume(1, 0.5);
  gCalls.clear();
  music_->PlayMusic(1, 3, false);
  EXPECT_EQ(gCalls, (Calls{"SetAttributes 101 -1 50 -101", "ChannelStop 101", "ChannelStop 101",
                           "SetPosition 101 18446744071562067971",  // 0x80000003 widened with its sign
                           "SetFlags 101 33284", "ChannelPlay 101 0"}));
  gCalls.clear();
  // FadeIn does not reset the volume: it is still 0.5 from PlayMusic, hence 50 and not 0. With
  // noLoop true the flags are 512, without the 4 that looping adds.
  music_->FadeIn(1, 2, 0.1, true);
  EXPECT_EQ(gCalls, (Calls{"ChannelStop 101", "SetAttributes 101 -1 50 -101", "ChannelStop 101",
                           "SetPosition 101 18446744071562067970", "SetFlags 101 512", "ChannelPlay 101 0"}));
  gCalls.clear();
  // With -1 no position or flags are sent, and the last argument of ChannelPlay turns from 0 to 1;
  // for streams that argument goes the other way.
  music_->FadeIn(1, -1, 0.1, false);
  EXPECT_EQ(gCalls, (Calls{"ChannelStop 101", "SetAttributes 101 -1 50 -101", "ChannelPlay 101 1"}));
}

TEST_F(BassInterfaceTest, PlayingAStreamStartsAtItsByte) {
  Start(true);
  LoadBoth();
  struct Case {
    int offset;
    bool noLoop;
    Calls tail;
  } cases[] = {
      {1000, true, {"SetFlags 102 0", "ChannelPlay 102 1", "SetPosition 102 1000"}},
      {0, false, {"SetFlags 102 4", "ChannelPlay 102 1"}},
      {-1, false, {"SetFlags 102 4", "ChannelPlay 102 0"}},
  };
  // A restart sends a stream back to its beginning, so the position must follow ChannelPlay or it
  // would be lost. Offset 0 needs no position, and -1 plays on without a restart.
  for (const Case& c : cases) {
    gCalls.clear();
    music_->PlayMusic(2, c.offset, c.noLoop);
    Calls expected = {"SetAttributes 102 -1 100 -101", "ChannelStop 102"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(gCalls, expected) << c.offset;
  }
}

TEST_F(BassInterfaceTest, FadeInAfterStopRisesFromZeroToTheMaximum) {
  Start(true);
  LoadBoth();
  // Stopping sets the volume to 0, so the first update after FadeIn gives exactly one step, 0.01.
  music_->StopMusic(2);
  music_->FadeIn(2, -1, 0.01, false);
  music_->Update();
  EXPECT_DOUBLE_EQ(music_->GetSong(2)->volume, 0.01);
  int updates = 1;
  // A finished fade clears volumeStep. The limit of 1000 ends the loop if that never happens.
  while (music_->GetSong(2)->volumeStep != 0.0 && updates < 1000) {
    double before = music_->GetSong(2)->volume;
    music_->Update();
    ++updates;
    EXPECT_LE(music_->GetSong(2)->volume, 1.0);
    // The last step is cut off at the maximum and may be shorter than 0.01, so it is left out of
    // the step check.
    if (music_->GetSong(2)->volumeStep != 0.0) {
      EXPECT_NEAR(music_->GetSong(2)->volume - before, 0.01, 1e-12);
    }
  }
  EXPECT_EQ(music_->GetSong(2)->volume, 1.0);
  // Adding 0.01 repeatedly does not land exactly on 1.0 in binary, so rounding may cost one more
  // update than the ideal 100.
  EXPECT_GE(updates, 100);
  EXPECT_LE(updates, 101);
  EXPECT_EQ(gCalls.back(), "SetAttributes 102 -1 100 -101");
}

// From 1.0 in steps of 0.25 the volume is 0.75, 0.5, 0.25 and 0 after four updates. Reaching 0
// does not end the fade; the next update does. A quarter is exact in binary, so the count cannot
// drift.
TEST_F(BassInterfaceTest, FadeOutStopsTheChannelOnTheFifthUpdate) {
  Start(true);
  LoadBoth();
  music_->PlayMusic(1, 0, false);
  music_->FadeOut(1, true, 0.25);
  gCalls.clear();
  const char* expected[] = {"SetAttributes 101 -1 75 -101", "SetAttributes 101 -1 50 -101",
                            "SetAttributes 101 -1 25 -101", "SetAttributes 101 -1 0 -101"};
  for (const char* e : expected) {
    music_->Update();
    EXPECT_EQ(gCalls, (Calls{e}));
    gCalls.clear();
  }
  music_->Update();
  EXPECT_EQ(gCalls, (Calls{"ChannelStop 101", "SetAttributes 101 -1 0 -101"}));
  gCalls.clear();
  // The finished fade must leave no step behind, or every later update would stop the channel
  // again.
  music_->Update();
  EXPECT_TRUE(gCalls.empty());
}

// The older library takes three volumes in one call and gets 20 for 0.5; the newer one takes two
// settings and gets 50 for each.
TEST_F(BassInterfaceTest, MusicVolume) {
  Start(false);
  gCalls.clear();
  music_->SetVolume(0.5);
  EXPECT_EQ(gCalls, (Calls{"SetGlobalVolumes 20 20 20"}));
  Start(true);
  gCalls.clear();
  music_->SetVolume(0.5);
  EXPECT_EQ(gCalls, (Calls{"SetConfig 6 50", "SetConfig 5 50"}));
}

TEST_F(BassInterfaceTest, PauseAndResumeAllFollowTheChannelStates) {
  Start(true);
  LoadBoth();
  WriteFile(folder_ / "third.wav", std::vector<uint8_t>(9, 0));
  ASSERT_TRUE(music_->LoadMusic(3, "third.wav"));
  // Song 1 is in state 1 (playing), song 2 in state 3 (paused) and song 3 in state 0 (neither), so
  // pausing may touch only 101 and resuming only 102. Pausing leaves this map alone, so song 1
  // still counts as playing at the end.
  gActive = {{101, 1}, {102, 3}, {103, 0}};
  gCalls.clear();
  music_->PauseAllMusic();
  EXPECT_EQ(gCalls, (Calls{"ChannelPause 101"}));
  gCalls.clear();
  music_->ResumeAllMusic();
  EXPECT_EQ(gCalls, (Calls{"ChannelPlay 102 0"}));
  EXPECT_TRUE(music_->IsPlaying(1));
  EXPECT_FALSE(music_->IsPlaying(2));
}

TEST_F(BassInterfaceTest, OtherOperations) {
  Start(true);
  LoadBoth();
  music_->SetSongVolume(1, 1.5);  // not limited by the maximum
  music_->SetMusicAmplify(1, 0.5);
  music_->PauseMusic(2);
  music_->ResumeMusic(2);
  // Unloading stops the channel before freeing it, and frees by kind: StreamFree here, MusicFree
  // for the module below.
  music_->UnloadMusic(2);
  EXPECT_EQ(gCalls, (Calls{"SetAttributes 101 -1 150 -101", "MusicSetAttribute 101 0 50", "ChannelPause 102",
                           "ChannelPlay 102 0", "ChannelStop 102", "StreamFree 102"}));
  EXPECT_EQ(music_->GetSong(2), nullptr);
  gCalls.clear();
  music_->UnloadAllMusic();
  EXPECT_EQ(gCalls, (Calls{"ChannelStop 101", "MusicFree 101"}));
}

// An unknown id must be harmless for each of these operations: no library call and no failure.
TEST_F(BassInterfaceTest, SongsThatDoNotExistDoNothing) {
  Start(true);
  gCalls.clear();
  music_->PlayMusic(9, 0, false);
  music_->FadeIn(9, 0, 0.1, false);
  music_->FadeOut(9, true, 0.1);
  music_->StopMusic(9);
  music_->PauseMusic(9);
  music_->ResumeMusic(9);
  music_->SetSongVolume(9, 1);
  music_->SetSongMaxVolume(9, 1);
  music_->SetMusicAmplify(9, 1);
  music_->UnloadMusic(9);
  EXPECT_FALSE(music_->IsPlaying(9));
  EXPECT_TRUE(gCalls.empty());
}

// The sample library's stand-in.
GvSample* const kCachedSample = reinterpret_cast<GvSample*>(uintptr_t{0x5000});
GvModule* gModules = reinterpret_cast<GvModule*>(uintptr_t{0x7000});

std::shared_ptr<FMOD_INSTANCE> FakeFMod() {
  gCalls.clear();
  gActive.clear();
  auto f = std::make_shared<FMOD_INSTANCE>();
  // Succeeds for any name, so sample songs load without a file on disk. It is not logged.
  f->FSOUND_Sample_Load = [](int, const char*, unsigned, int) { return kCachedSample; };
  f->FSOUND_Sample_Free = [](GvSample*) { Log("SampleFree"); };
  f->FSOUND_PlaySound = [](int c, GvSample* s) {
    Log("PlaySound", c, s == kCachedSample);
    // Playing a sound marks its channel active, and StopSound does not undo it. PlaySong marks
    // nothing, so modules report that they are not playing unless a test sets gActive.
    gActive[static_cast<uint32_t>(c)] = 1;
    return c;
  };
  f->FSOUND_StopSound = [](int c) { Log("StopSound", c); return 1; };
  f->FSOUND_SetVolume = [](int c, int v) { Log("SetVolume", c, v); return 1; };
  f->FSOUND_SetPaused = [](int c, int p) { Log("SetPaused", c, p); return 1; };
  f->FSOUND_SetLoopMode = [](int c, unsigned m) { Log("SetLoopMode", c, m); return 1; };
  f->FSOUND_IsPlaying = [](int c) { return static_cast<int>(gActive[static_cast<uint32_t>(c)]); };
  f->FMUSIC_LoadSong = [](const char*) { return gModules = reinterpret_cast<GvModule*>(reinterpret_cast<uintptr_t>(gModules) + 1); };
  f->FMUSIC_PlaySong = [](GvModule* m) { Log("PlaySong", reinterpret_cast<uintptr_t>(m)); return 1; };
  f->FMUSIC_StopSong = [](GvModule* m) { Log("StopSong", reinterpret_cast<uintptr_t>(m)); return 1; };
  f->FMUSIC_SetLooping = [](GvModule* m, int l) { Log("SetLooping", reinterpret_cast<uintptr_t>(m), l); return 1; };
  f->FMUSIC_SetOrder = [](GvModule* m, int o) { Log("SetOrder", reinterpret_cast<uintptr_t>(m), o); return 1; };
  f->FMUSIC_SetPaused = [](GvModule* m, int p) { Log("SetModulePaused", reinterpret_cast<uintptr_t>(m), p); return 1; };
  f->FMUSIC_SetMasterVolume = [](GvModule* m, int v) { Log("SetMasterVolume", reinterpret_cast<uintptr_t>(m), v); return 1; };
  f->FMUSIC_IsPlaying = [](GvModule* m) { return m ? static_cast<int>(gActive[reinterpret_cast<uintptr_t>(m)]) : 0; };
  return f;
}

class FModInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is global and outlives a test; without this reset the addresses expected below
    // would depend on which tests ran before.
    gModules = reinterpret_cast<GvModule*>(uintptr_t{0x7000});
    music_ = std::make_unique<FModMusicInterface>(FakeFMod(), nullptr, host_);
    ASSERT_TRUE(music_->LoadMusic(1, "a.mod"));    // module 0x7001 = 28673
    ASSERT_TRUE(music_->LoadSampleSong(7, "b", true));
    ASSERT_TRUE(music_->LoadMusic(3, "c.mod"));    // module 28674
    gCalls.clear();
  }
  TempFolder folder_;
  Nimb::PlainAudioHost host_{folder_.Path() + "/"};
  std::unique_ptr<FModMusicInterface> music_;
};

// Songs are visited in order of id: 1, 3, 7. Song 3 was never played and its own volume is 0, so
// half of that is still 0, but it gets its call all the same.
TEST_F(FModInterfaceTest, MusicVolumeScalesEverySong) {
  music_->PlayMusic(1, 0, false);
  music_->PlayMusic(7, 0, false);
  gCalls.clear();
  music_->SetVolume(0.5);
  EXPECT_EQ(gCalls, (Calls{"SetMasterVolume 28673 50", "SetMasterVolume 28674 0", "SetVolume 7 50"}));
}

TEST_F(FModInterfaceTest, PlayingSongs) {
  // A sample's loop mode and volume are set on the channel that PlaySound has started, so they
  // come after it. A module gets its volume and looping before it plays and its order afterwards.
  music_->PlayMusic(7, 0, false);
  EXPECT_EQ(gCalls, (Calls{"PlaySound 7 1", "SetLoopMode 7 2", "SetVolume 7 100"}));
  gCalls.clear();
  music_->PlayMusic(1, 4, true);
  EXPECT_EQ(gCalls, (Calls{"SetMasterVolume 28673 100", "SetLooping 28673 1", "PlaySong 28673", "SetOrder 28673 4"}));
  gCalls.clear();
  music_->FadeIn(7, -1, 0.1, false);  // still playing: not started again
  EXPECT_EQ(gCalls, (Calls{"SetVolume 7 100"}));
  gCalls.clear();
  // A module not yet played starts silent and rises through later updates. Looping is 2 here and 1
  // above, where noLoop was true.
  music_->FadeIn(3, -1, 0.1, false);
  EXPECT_EQ(gCalls, (Calls{"SetMasterVolume 28674 0", "SetLooping 28674 2", "PlaySong 28674"}));
  EXPECT_FALSE(music_->IsPlaying(7));  // sample songs never answer playing
}

// Steps of 0.5 bring each volume from 1.0 to 0 in two updates, and the third stops the songs.
TEST_F(FModInterfaceTest, FadeOutAllStopsEverySongOnTheThirdUpdate) {
  music_->PlayMusic(1, 0, false);
  music_->PlayMusic(7, 0, false);
  music_->PlayMusic(3, 0, false);
  music_->FadeOutAll(true, 0.5);
  for (int i = 0; i < 2; ++i) {
    gCalls.clear();
    music_->Update();
    // Searching for "Stop" catches both StopSong and StopSound.
    for (const std::string& c : gCalls) EXPECT_EQ(c.find("Stop"), std::string::npos) << c;
  }
  gCalls.clear();
  music_->Update();
  EXPECT_EQ(gCalls, (Calls{"StopSong 28673", "SetMasterVolume 28673 0", "StopSong 28674", "SetMasterVolume 28674 0",
                           "StopSound 7", "SetVolume 7 0"}));
}

// Both loaders return true for a taken id and leave the first song in place, even when it is of
// the other kind. The surplus sample is freed, and song 7 remains a sample song with no module.
TEST_F(FModInterfaceTest, AnIdInUseKeepsItsSong) {
  EXPECT_TRUE(music_->LoadSampleSong(1, "other", false));
  EXPECT_EQ(gCalls, (Calls{"SampleFree"}));
  EXPECT_NE(music_->GetSong(1)->module, nullptr);
  EXPECT_TRUE(music_->LoadMusic(7, "x.mod"));
  EXPECT_EQ(music_->GetSong(7)->module, nullptr);
}

// Two songs with the same file name in different folders must not share a cache file, yet slashes
// and backslashes must give the same path.
TEST_F(FModInterfaceTest, CacheFilesAreKeptApartByFolder) {
  std::string a = music_->GetCachePath("music/one/song");
  std::string b = music_->GetCachePath("music/two/song");
  EXPECT_NE(a, b);
  EXPECT_EQ(a, music_->GetCachePath("music\\one\\song"));
  // rfind from position 0 tests for a prefix. The rest of the name is left open, and the backslash
  // after "cached" is part of the expected path.
  EXPECT_EQ(a.rfind(folder_.Path() + "/cached\\song-", 0), 0u) << a;
}

}  // namespace
