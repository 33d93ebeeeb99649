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
#include "engine/base/DataFileReport.h"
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

// A sound file cut late still decodes to a shorter sound, which plays; it is named once as
// damaged (the decoder says nothing), and no cache file keeps the part, so that the next run
// names it again. A whole file is named by no one and cached.
TEST_F(DamagedSoundCacheTest, ACutSoundFilePlaysWhatDecodesAndIsNamedOnceUncached) {
  const std::string source = folder_ / "sounds/tone.ogg";
  ASSERT_TRUE(MakeOggTone(source, 22050, 8.0));  // three pages of samples
  const std::vector<uint8_t> whole = ReadFile(source);
  Nimb::TakeReportedDataFiles();
  std::vector<uint8_t> decoded;
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
    decoded = m->SourceBuffer(511)->Samples();
  }
  EXPECT_TRUE(Nimb::TakeReportedDataFiles().empty());
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));

  for (size_t cut : {whole.size() - 1, whole.size() * 3 / 4}) {
    SCOPED_TRACE(cut);
    std::filesystem::remove(CacheFile());
    WriteFile(source, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
    EXPECT_LT(m->SourceBuffer(511)->Samples().size(), decoded.size());
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    // Loaded again in the same run: not named a second time.
    m->ReleaseSound(511);
    ASSERT_EQ(m->LoadSound("sounds/tone"), 511);
    EXPECT_EQ(Nimb::TakeReportedDataFiles(), std::vector<std::string>{"sounds/tone.ogg"});
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
  }
}

}  // namespace
