// The decoded-sound cache lives in the player's folder, where anything may happen to it: each
// cache file damaged in turn (cut short at several lengths, random bytes, empty, a folder in its
// place) must give the sound decoded again from its source, sample for sample, never a part of
// a sound and never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "audio_test_support.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/PlainAudioHost.h"
#include "platform/SoundBuffer.h"

using namespace audiotest;

namespace {

int gWindowStandIn;

class DamagedSoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.SetQuiet(true); }
  std::unique_ptr<Nimb::DSoundManager> NewManager() {
    auto m = std::make_unique<Nimb::DSoundManager>(&gWindowStandIn, false, host_);
    EXPECT_TRUE(m->Initialized());
    return m;
  }
  std::string CacheFile() { return folder_.Path() + "/appdata/cached/sounds/tone.wav"; }

  TempFolder folder_;
  Nimb::PlainAudioHost host_{folder_.Path() + "/appdata/"};
};

TEST_F(DamagedSoundCacheTest, EachDamagedCacheFileGivesTheWholeSoundDecodedAgain) {
  ASSERT_TRUE(MakeOggTone(folder_ / "sounds/tone.ogg", 22050, 0.25));
  std::vector<uint8_t> decoded;
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
    decoded = m->SourceBuffer(511)->Samples();
  }
  const std::vector<uint8_t> good = ReadFile(CacheFile());
  ASSERT_GT(good.size(), decoded.size());

  std::mt19937 random(62);
  std::vector<uint8_t> noise(good.size());
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"one byte", {good.begin(), good.begin() + 1}},
      {"the RIFF header", {good.begin(), good.begin() + 12}},
      {"half", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
      {"one byte short", {good.begin(), good.end() - 1}},
      {"random bytes", noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(CacheFile(), c.bytes);
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
    EXPECT_TRUE(m->SourceBuffer(511)->Samples() == decoded);
  }

  SCOPED_TRACE("a folder");
  std::filesystem::remove(CacheFile());
  std::filesystem::create_directories(CacheFile() + "/inside");
  auto m = NewManager();
  ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
  EXPECT_TRUE(m->SourceBuffer(511)->Samples() == decoded);
  EXPECT_TRUE(std::filesystem::is_directory(CacheFile() + "/inside"));
}

}  // namespace
