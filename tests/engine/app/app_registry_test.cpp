// The engine's settings in the key store: typed access, the values written after a run and
// read in the next, ranges, failures, and their part in demo recording and playback.
#include <fstream>
#include <sstream>

#include "app_fixture.h"

using namespace gvtest;
using namespace platform;

namespace {

// Checks the application's settings from two sides on one file: through TestApp, and directly
// through RegistryStore, so the stored type and bytes are tested as well as the values. A test
// writes with one object and reads with another built on the same path. The demo tests set the
// recording or playing flag by hand, work on mDemoBuffer, and clear the flag before the
// application object is destroyed.
const char kKey[] = "HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell";

// Builds the four bytes of a stored dword, lowest byte first, whatever the byte order of the
// machine. Dword(85) gives 55 00 00 00 in hex; -30, cast to 0xFFFFFFE2, gives E2 FF FF FF.
std::string Dword(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

struct Settings : ::testing::Test {
  TestEnvironment env;
  std::string path = env.root.path + "/registry";
};

}  // namespace

TEST_F(Settings, WrittenInOneRunReadInTheNext) {
  {
    TestApp first(path);
    // Volumes are stored as whole hundredths with the rest cut off: 0.999 becomes 99, not 100, and
    // is read back as 0.99.
    first.mMusicVolume = 0.999;
    first.mSfxVolume = 0.85;
    first.mMuteCount = 2;
    // Automatic mutes are left out of what is saved: 2 - 1 leaves one, so Muted is 1 and the next
    // run starts with a mute count of 1.
    first.mAutoMuteCount = 1;  // one mute was the user's
    first.mPreferredX = -30;
    first.mPreferredY = 40;
    first.mCustomCursorsEnabled = true;
    first.mWaitForVSync = true;
    first.WriteToRegistry();
  }
  RegistryStore store(path);
  struct Case {
    const char* name;
    uint32_t value;
  } cases[] = {{"MusicVolume", 99}, {"SfxVolume", 85},          {"Muted", 1},          {"PreferredX", 0xFFFFFFE2u},
               {"PreferredY", 40},  {"CustomCursors", 1},       {"InProgress", 0},     {"WaitForVSync", 1}};
  for (const Case& c : cases) {
    uint32_t type = 0;
    std::string data;
    ASSERT_TRUE(store.QueryValue(kKey, c.name, type, data)) << c.name;
    EXPECT_EQ(type, REG_DWORD) << c.name;
    EXPECT_EQ(data, Dword(c.value)) << c.name;
  }

  TestApp second(path);
  second.ReadFromRegistry();
  EXPECT_TRUE(second.mReadFromRegistry);
  EXPECT_DOUBLE_EQ(second.mMusicVolume, 0.99);
  EXPECT_DOUBLE_EQ(second.mSfxVolume, 0.85);
  EXPECT_EQ(second.mMuteCount, 1);
  EXPECT_EQ(second.mPreferredX, -30);
  EXPECT_EQ(second.mPreferredY, 40);
  EXPECT_TRUE(second.mCustomCursorsEnabled);
  EXPECT_TRUE(second.mWaitForVSync);
  // The running mark is set while the program runs.
  uint32_t type = 0;
  std::string data;
  RegistryStore after(path);
  ASSERT_TRUE(after.QueryValue(kKey, "InProgress", type, data));
  EXPECT_EQ(data, Dword(1));
}

// Volumes outside 0 to 100 are pulled to the nearer end: 5000 and 101 give 1.0, -20 gives 0.0. The
// nonzero Muted values 1, 3 and -7 all come back as a single mute.
TEST_F(Settings, ReadValuesAreHeldToTheirRanges) {
  struct Case {
    int32_t music, sfx, muted;
    double wantMusic, wantSfx;
    int wantMuted;
  } cases[] = {
      {85, 0, 0, 0.85, 0.0, 0},     {5000, 100, 1, 1.0, 1.0, 1}, {-20, 101, 3, 0.0, 1.0, 1},
      {100, 50, -7, 1.0, 0.5, 1},   {0, 1, 0, 0.0, 0.01, 0},
  };
  for (const Case& c : cases) {
    RegistryStore store(path);
    // The cast keeps the bit pattern, so -20 is stored as 0xFFFFFFEC and must be taken as signed
    // again when read, or it would end at 1.0 instead of 0.0.
    store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(static_cast<uint32_t>(c.music)));
    store.SetValue(kKey, "SfxVolume", REG_DWORD, Dword(static_cast<uint32_t>(c.sfx)));
    store.SetValue(kKey, "Muted", REG_DWORD, Dword(static_cast<uint32_t>(c.muted)));
    TestApp app(path);
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, c.wantMusic) << c.music;
    EXPECT_DOUBLE_EQ(app.mSfxVolume, c.wantSfx) << c.sfx;
    EXPECT_EQ(app.mMuteCount, c.wantMuted) << c.muted;
  }
}

TEST_F(Settings, AValueOfAnotherTypeCountsAsAbsent) {
  RegistryStore store(path);
  store.SetValue(kKey, "MusicVolume", REG_SZ, "85");
  store.SetValue(kKey, "SfxVolume", REG_DWORD, "12");  // a dword of the wrong length
  TestApp app(path);
  app.ReadFromRegistry();
  EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
  EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.85);
  int value = 7;
  EXPECT_FALSE(app.RegistryReadInteger("MusicVolume", &value));
  EXPECT_EQ(value, 7);
}

TEST_F(Settings, SubKeysAndStrings) {
  TestApp app(path);
  // The part before the backslash names a subkey of the application's key and the part after it
  // names the value, so the store finds RuntimeError under kKey with Test3D appended.
  ASSERT_TRUE(app.RegistryWriteString("Test3D\\RuntimeError", "device lost"));
  uint32_t type = 0;
  std::string data;
  RegistryStore store(path);
  ASSERT_TRUE(store.QueryValue(std::string(kKey) + "\\Test3D", "RuntimeError", type, data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data, "device lost");  // no terminator
  uint8_t buffer[64];
  // The length goes in as the room in the buffer and comes back as the size of the data, so it has
  // to be set again before the next call.
  uint32_t length = sizeof(buffer);
  ASSERT_TRUE(app.RegistryReadCurrentUser("Test3D\\RuntimeError", &type, buffer, &length));
  EXPECT_EQ(length, 11u);
  uint8_t small[4];
  length = sizeof(small);
  EXPECT_FALSE(app.RegistryReadCurrentUser("Test3D\\RuntimeError", &type, small, &length));
}

TEST_F(Settings, AnEmptyKeyDisablesEverything) {
  TestApp app(path);
  // This has to come before ReadFromRegistry, which then leaves mRegKey empty; from there on reads
  // and writes return false and no settings file appears.
  app.SetString("RegistryKey", L"");
  app.mRecordingDemoBuffer = true;
  app.ReadFromRegistry();
  EXPECT_TRUE(app.mRegKey.empty());
  EXPECT_FALSE(app.RegistryWriteInteger("MusicVolume", 5));
  int v = 0;
  EXPECT_FALSE(app.RegistryReadInteger("MusicVolume", &v));
  app.WriteToRegistry();
  EXPECT_EQ(app.mDemoBuffer.GetDataLen(), 0) << "no demo commands";
  std::ifstream none(path);
  EXPECT_FALSE(none.good());
  app.mRecordingDemoBuffer = false;
}

TEST_F(Settings, AFailedWriteIsAFailureAndIsRecordedAsOne) {
  // A plain file cannot serve as a directory, so a settings path beneath it cannot be opened and
  // the write has to fail.
  std::ofstream(env.root.path + "/blocker") << "x";
  TestApp app(env.root.path + "/blocker/registry");
  app.mRecordingDemoBuffer = true;
  EXPECT_FALSE(app.RegistryWriteInteger("MusicVolume", 5));
  // timing block 0, long form, kind 12, result 0
  Nimb::Buffer& b = app.mDemoBuffer;
  b.SeekFront();
  EXPECT_EQ(b.ReadNumBits(4, false), 0);
  EXPECT_EQ(b.ReadNumBits(1, false), 0);
  EXPECT_EQ(b.ReadNumBits(5, false), Nimb::DEMO_REGISTRY_WRITE);
  EXPECT_EQ(b.ReadNumBits(1, false), 0);
  app.mRecordingDemoBuffer = false;
}

TEST_F(Settings, DamagedSettingsFileGivesDefaults) {
  ASSERT_EQ(std::system(("mkdir -p '" + env.root.path + "/cfg'").c_str()), 0);
  std::string damaged = env.root.path + "/cfg/registry";
  std::ofstream(damaged) << "greenvale-registry 1\n[HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell]\nMusicVolume=dword:1e9\n";
  TestApp app(damaged);
  app.ReadFromRegistry();
  // Taken as hexadecimal, 1e9 would be 489 and be held to 1.0, so the default of 0.85 shows that
  // the value was not used.
  EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
  std::ifstream aside(damaged + ".bad");
  EXPECT_TRUE(aside.good());
  // The next write makes a good file again.
  app.mMusicVolume = 0.5;
  app.WriteToRegistry();
  TestApp next(damaged);
  next.ReadFromRegistry();
  EXPECT_DOUBLE_EQ(next.mMusicVolume, 0.5);
}

// Records a read that succeeds, a read that fails and a write, then repeats them on a path where
// nothing is stored. The 42 can therefore come from the recording alone, and the calls must follow
// the recorded order.
TEST_F(Settings, RecordedAccessesAreReplayed) {
  RegistryStore store(path);
  store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(42));
  Nimb::Buffer recording;
  {
    TestApp rec(path);
    rec.mRecordingDemoBuffer = true;
    int v = 0;
    EXPECT_TRUE(rec.RegistryReadInteger("MusicVolume", &v));
    EXPECT_FALSE(rec.RegistryReadInteger("Absent", &v));
    EXPECT_TRUE(rec.RegistryWriteInteger("SfxVolume", 3));
    recording.WriteBytes(rec.mDemoBuffer.GetDataPtr(), static_cast<size_t>(rec.mDemoBuffer.GetDataLen()));
    rec.mRecordingDemoBuffer = false;
  }
  TestApp play(env.root.path + "/other/registry");
  play.mPlayingDemoBuffer = true;
  play.mDemoBuffer.WriteBytes(recording.GetDataPtr(), static_cast<size_t>(recording.GetDataLen()));
  play.mDemoBuffer.SeekFront();
  int v = 0;
  EXPECT_TRUE(play.RegistryReadInteger("MusicVolume", &v));
  EXPECT_EQ(v, 42);
  EXPECT_FALSE(play.RegistryReadInteger("Absent", &v));
  EXPECT_TRUE(play.RegistryWriteInteger("SfxVolume", 3));
  RegistryStore other(env.root.path + "/other/registry");
  uint32_t type;
  std::string data;
  EXPECT_FALSE(other.QueryValue(kKey, "SfxVolume", type, data)) << "playback writes nothing";

  // After the recorded close, writes succeed and reads fail without touching the recording.
  play.mManualShutdown = true;
  int64_t position = play.mDemoBuffer.GetReadPos();
  EXPECT_TRUE(play.RegistryWriteInteger("SfxVolume", 3));
  EXPECT_FALSE(play.RegistryReadInteger("MusicVolume", &v));
  EXPECT_EQ(play.mDemoBuffer.GetReadPos(), position);
  play.mPlayingDemoBuffer = false;
}

TEST_F(Settings, ARecordedReadTooBigForTheBufferIsSkipped) {
  Nimb::Buffer stream;
  stream.WriteNumBits(0, 4), stream.WriteNumBits(0, 1), stream.WriteNumBits(Nimb::DEMO_REGISTRY_READ, 5);
  stream.WriteNumBits(1, 1);
  stream.WriteLong(REG_SZ);
  // Six bytes are more than the four an integer has room for, so the read fails. It must still
  // step over all six, or the next command's header would be taken from the middle of the text.
  stream.WriteLong(6);
  stream.WriteBytes("abcdef", 6);
  stream.WriteNumBits(0, 4), stream.WriteNumBits(0, 1), stream.WriteNumBits(Nimb::DEMO_REGISTRY_WRITE, 5);
  stream.WriteNumBits(1, 1);
  TestApp play(path);
  play.mPlayingDemoBuffer = true;
  play.mDemoBuffer.WriteBytes(stream.GetDataPtr(), static_cast<size_t>(stream.GetDataLen()));
  play.mDemoBuffer.SeekFront();
  int v = 0;
  EXPECT_FALSE(play.RegistryReadInteger("Name", &v));
  EXPECT_TRUE(play.RegistryWriteInteger("Next", 1)) << "the stream stays in step";
  play.mPlayingDemoBuffer = false;
}

TEST_F(Settings, DestructorStoresTheThreeDChoiceOnlyWhenSwitched) {
  {
    TestApp app(path);
  }
  {
    RegistryStore store(path);
    uint32_t type;
    std::string data;
    EXPECT_FALSE(store.QueryValue(kKey, "Is3D", type, data)) << "an object that never ran writes nothing";
  }
  {
    RegistryStore store(path);
    // Starts from 1 so that the 0 found at the end has to come from the application's destructor,
    // which runs when this block closes, before the store is read again.
    store.SetValue(kKey, "Is3D", REG_DWORD, Dword(1));
    TestApp app(path);
    app.mUserChanged3DSetting = true;
  }
  RegistryStore store(path);
  uint32_t type;
  std::string data;
  ASSERT_TRUE(store.QueryValue(kKey, "Is3D", type, data));
  EXPECT_EQ(data, Dword(0));
}
