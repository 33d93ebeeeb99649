// Demo recording and playback: the bit layout of commands, a recorded run replayed to the same
// updates and input, and damaged recordings that stop playback instead of misleading it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "platform/Clipboard.h"
#include "platform/TcpSocket.h"
#include "platform/Time.h"

using namespace gvtest;
using namespace platform;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file, so a caller who needs to know it exists checks for emptiness
// first.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Writes the low byte first whatever the machine's own byte order: 12345 is 0x3039 and comes out
// as 39 30 00 00.
void PutLong(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A demo file from its parts; markerBlock is written with its length unless noMarkers.
std::string DemoFile(uint32_t version, const std::string& productVersion, const std::string& markerBlock,
                     uint32_t endUpdate, const std::string& stream, bool withMarkers = true) {
  // The fixed head is signature, format version and seed at four bytes each, then a two-byte text
  // length: 14 bytes before the version text. The damaged cases below cut at 14 + version.size(),
  // where the marker block's length begins, so a change of layout here moves their cuts too.
  std::string out;
  PutLong(out, Nimb::kDemoSignature);
  PutLong(out, version);
  // The seed; a test that compares with a file built here must expect or set 12345 in mRandSeed.
  PutLong(out, 12345);
  // Two bytes, low byte first, unlike the four-byte lengths elsewhere in the head.
  out += static_cast<char>(productVersion.size() & 0xFF);
  out += static_cast<char>(productVersion.size() >> 8);
  out += productVersion;
  // Without markers not even a zero length is written: the end update follows the version text at
  // once, which is how format 1 is laid out.
  if (withMarkers) {
    PutLong(out, static_cast<uint32_t>(markerBlock.size()));
    out += markerBlock;
  }
  PutLong(out, endUpdate);
  out += stream;
  return out;
}

// Takes whole bytes, so comparing two results also compares the fill bits after the last command.
// Both sides must therefore have written the same number of bits in the same order.
std::string BufferBytes(const Nimb::Buffer& b) {
  return std::string(reinterpret_cast<const char*>(b.GetDataPtr()), static_cast<size_t>(b.GetDataLen()));
}

// Gives each test a fresh application and a settings folder under the test's own root. env is
// declared before app because app's initializer uses env.root.path, and because members are
// destroyed in reverse, so the folder outlives the application.
struct Demo : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
  std::vector<std::string> boxes;

  Demo() {
    // Message boxes are answered with IDOK at once and their text is kept, so a test neither waits
    // for a person nor misses a complaint: an empty boxes means playback raised none.
    SetMessageBoxHandler([this](const MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
  }
  // Playback over a command stream written by the test.
  void PlayStream(Nimb::Buffer& stream) {
    // Puts the application where a loaded recording would stand at its first command. The bytes
    // are copied and then rewound, and the last command's update is set to 0 because the stream's
    // gaps count from there. The update count and the last mouse position are left alone, so a
    // test that needs other values sets them itself.
    app->mPlayingDemoBuffer = true;
    app->mDemoBuffer.Clear();
    app->mDemoBuffer.WriteBytes(stream.GetDataPtr(), static_cast<size_t>(stream.GetDataLen()));
    app->mDemoBuffer.SeekFront();
    app->mDemoNeedsCommand = true;
    app->mLastDemoUpdateCnt = 0;
    app->mDemoLength = 1 << 20;  // far beyond what a test plays
  }
};

// Writes the ten bits that open a long command: four for the updates since the last command (0 to
// 15), a 0 that marks the long form, and five for the kind. The short form has a 1 in the middle
// place and a single kind bit after it. Data of the command, if it has some, is added by the
// caller.
void Long(Nimb::Buffer& b, int delta, int kind) {
  b.WriteNumBits(delta, 4);
  b.WriteNumBits(0, 1);
  b.WriteNumBits(kind, 5);
}

}  // namespace

// Four bits hold a gap of at most 15, so a longer one is split: 40 = 15 + 15 + 10. Each filler is
// a complete idle command of ten bits, while the last block is the bare gap, since the command it
// belongs to would follow. That makes 10 + 10 + 4 = 24 bits, three full bytes.
TEST_F(Demo, GapsAreBridgedByFillers) {
  app->mRecordingDemoBuffer = true;
  app->mUpdateCount = 40;
  app->WriteDemoTimingBlock();
  // 15, long, 31 | 15, long, 31 | 10
  Nimb::Buffer want;
  Long(want, 15, Nimb::DEMO_IDLE);
  Long(want, 15, Nimb::DEMO_IDLE);
  want.WriteNumBits(10, 4);
  EXPECT_EQ(BufferBytes(app->mDemoBuffer), BufferBytes(want));
  // The next gap is measured from here; were the count left at an earlier update, the following
  // command would replay too late.
  EXPECT_EQ(app->mLastDemoUpdateCnt, 40);
}

TEST_F(Demo, MouseMovesAreShortWithinThirtyOnePixels) {
  app->mRecordingDemoBuffer = true;
  // Short moves are differences from the last recorded position, so the start must be known: from
  // 100,100 the first move is +31,-30 and the second +32,0.
  app->mLastDemoMouseX = app->mLastDemoMouseY = 100;
  app->mWidgetManager->Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
  app->RecordDeferredMessage(MessageRecord{0, WM_MOUSEMOVE, 0, MakeLParam(131, 70)});
  app->RecordDeferredMessage(MessageRecord{0, WM_MOUSEMOVE, 0, MakeLParam(163, 70)});
  app->RecordDeferredMessage(MessageRecord{0, WM_LBUTTONDOWN, 0, MakeLParam(163, 70)});
  app->RecordDeferredMessage(MessageRecord{0, WM_MOUSEMOVE, 0, MakeLParam(-5, 700)});
  Nimb::Buffer want;
  want.WriteNumBits(0, 4), want.WriteNumBits(1, 1), want.WriteNumBits(0, 1);
  // Six signed bits hold -32 to 31, so +31 and -30 just fit. The next move, +32, does not, and is
  // written as a long command with the absolute position instead.
  want.WriteNumBits(31, 6), want.WriteNumBits(-30, 6);
  Long(want, 0, Nimb::DEMO_MOUSE_POSITION);
  want.WriteNumBits(163, 12), want.WriteNumBits(70, 12);
  // the press has a move of no distance before its button
  want.WriteNumBits(0, 4), want.WriteNumBits(1, 1), want.WriteNumBits(0, 1);
  want.WriteNumBits(0, 6), want.WriteNumBits(0, 6);
  // The button has a timing block of its own with gap 0, then the short form with kind bit 1 where
  // a move has 0.
  want.WriteNumBits(0, 4), want.WriteNumBits(1, 1), want.WriteNumBits(1, 1);
  want.WriteNumBits(1, 1), want.WriteNumBits(1, 3);
  Long(want, 0, Nimb::DEMO_MOUSE_POSITION);
  // Twelve signed bits hold -2048 to 2047, so a position left of the window keeps its sign.
  want.WriteNumBits(-5, 12), want.WriteNumBits(700, 12);
  EXPECT_EQ(BufferBytes(app->mDemoBuffer), BufferBytes(want));

  // Played back: the same positions, the negative one included.
  app->mRecordingDemoBuffer = false;
  // The widget has to cover -5,700 for the last move to reach it. The log gives positions relative
  // to the widget's corner at -100,-100, so 131,70 is logged as 231,170 and -5,700 as 95,800.
  app->AddLogWidget()->Resize(-100, -100, 1000, 1000);
  app->log.clear();
  Nimb::Buffer stream;
  stream.WriteBytes(app->mDemoBuffer.GetDataPtr(), static_cast<size_t>(app->mDemoBuffer.GetDataLen()));
  // Recording has moved the last position on to -5,700. Playback must start from the recording's
  // own start, or the first short move would be added to the wrong place: 100 + 31 = 131.
  app->mLastDemoMouseX = app->mLastDemoMouseY = 100;
  PlayStream(stream);
  app->ProcessDemo();
  // A move to where the mouse already is reaches no widget; one while a button is held is a drag.
  EXPECT_EQ(app->log, (std::vector<std::string>{"0 move 231,170", "0 move 263,170", "0 press 263,170 1",
                                                "0 drag 95,800"}));
  EXPECT_TRUE(boxes.empty());
}

// Records a run to a file, plays the file in a second application and compares the two logs entry
// by entry. The second one gets another clock start, an empty settings folder and another
// clipboard text, so the logs agree only if seed, input and answers come from the recording.
TEST_F(Demo, RecordedRunReplaysExactly) {
  std::string file = env.root.path + "/run.dmo";
  // Installs the same update callback in both runs. Messages are sent in the recording alone; in
  // the replay they have to come out of the file, while the reads at update 40 are made in both.
  auto script = [](TestApp& a, bool recording) {
    a.onUpdate = [&a, recording](int count) {
      if (recording) {
        switch (count) {
          case 3: a.Send(WM_MOUSEMOVE, 0, MakeLParam(100, 100)); break;
          case 4: a.Send(WM_MOUSEMOVE, 0, MakeLParam(120, 90)); break;
          case 5:
            a.Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(120, 90));
            // The release is sent from a different place than the press, so a move with the button
            // held lies between them.
            a.Send(WM_LBUTTONUP, 0, MakeLParam(400, 500));
            break;
          case 7: a.Send(WM_KEYDOWN, 'G'), a.Send(WM_CHAR, 'g'), a.Send(WM_KEYUP, 'G'); break;
          // The wheel's distance stands in the high word of the parameter; 240 is two notches of
          // 120.
          case 30: a.Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(240) << 16); break;
          // A character above 255, which would be damaged if a recording kept a single byte of it.
          case 31: a.Send(WM_CHAR, 0x0416); break;
          // Ends the recorded run; the replay is sent no close and has to stop through the
          // recording.
          case 58: a.Send(WM_CLOSE); break;
          default: break;
        }
      }
      if (count == 40) {
        // What the game asks of the world during an update is answered alike.
        int volume = -1;
        bool ok = a.RegistryReadInteger("MusicVolume", &volume);
        std::string clip = a.GetClipboard();
        // Puts the answers into the log so that the log comparison covers them too. The recorded
        // run reads 0x2A from its settings and logs "40 read 1 42 Hello".
        a.log.push_back(std::to_string(count) + " read " + (ok ? "1 " : "0 ") + std::to_string(volume) + " " + clip);
      }
    };
  };

  std::vector<std::string> recorded;
  uint32_t recordedSeed = 0;
  {
    TestApp rec(env.root.path + "/registry");
    rec.store.SetValue("HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell", "MusicVolume", REG_DWORD, std::string("\x2A\0\0\0", 4));
    rec.logRandom = true;
    rec.SetCommandLine("greenvale -record -demofile=" + file);
    rec.Init();
    recordedSeed = rec.mRandSeed;
    SetClipboardText("Hello");
    rec.AddLogWidget();
    rec.clock.stepPerRead = 1;
    script(rec, true);
    rec.Start();
    // Copied out because the recording application is gone before the file is checked and played.
    recorded = rec.log;
  }
  ASSERT_FALSE(ReadFile(file).empty());
  // Guards the comparison below: two logs that are both nearly empty would agree without showing
  // anything. The run lasts 58 updates and has input besides.
  ASSERT_GE(recorded.size(), 60u);

  TestApp play(env.root.path + "/untouched/registry");
  play.clock.now = 777777;  // another start time: the recorded seed must win
  play.logRandom = true;
  play.SetCommandLine("greenvale -play -demofile=" + file);
  play.Init();
  EXPECT_EQ(play.mRandSeed, recordedSeed);
  SetClipboardText("Something else");
  play.AddLogWidget();
  play.clock.stepPerRead = 1;
  script(play, false);
  play.Start();
  EXPECT_EQ(play.log, recorded);
  EXPECT_TRUE(boxes.empty());
  // Once the switches are read, a replay neither reads nor writes the settings store (the
  // settings read before them, and the running mark, are live), nor touches the clipboard.
  RegistryStore untouched(env.root.path + "/untouched/registry");
  uint32_t type = 0;
  std::string data;
  EXPECT_TRUE(untouched.QueryValue("HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell", "InProgress", type, data));
  EXPECT_EQ(data, std::string("\x01\0\0\0", 4));
  EXPECT_FALSE(untouched.QueryValue("HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell", "MusicVolume", type, data));
  EXPECT_EQ(GetClipboardText(), "Something else");
}

TEST_F(Demo, ReadingRefusesDamagedFiles) {
  std::string version = app->mProductVersion;
  Nimb::Buffer markers;
  // A marker block is a four-byte count, then for each marker its name and the four-byte update it
  // stands at.
  markers.WriteLong(1);
  markers.WriteString("Harvest");
  markers.WriteLong(250);
  std::string block = BufferBytes(markers);
  // The cuts follow the head's layout: 6 bytes leave the signature and half the format version, 15
  // leave one character of the version text. In the case of the block as long as the rest, length
  // 5 is followed by exactly 5 bytes, so nothing remains for the end update. The huge length
  // 0x7FFFFFFF is the largest signed 32-bit value, where adding a file position would overflow.
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // empty: accepted
  } cases[] = {
      {"good", DemoFile(2, version, block, 300, "\x01"), ""},
      {"version 1 has no marker block", DemoFile(1, version, "", 300, "\x01", false), ""},
      {"signature", "XXXX" + DemoFile(2, version, block, 300, "\x01").substr(4), "Invalid demo file."},
      {"cut after the signature", DemoFile(2, version, block, 300, "\x01").substr(0, 6), "Invalid demo file."},
      {"cut in the version text", DemoFile(2, version, block, 300, "\x01").substr(0, 15), "Invalid demo file."},
      {"other version", DemoFile(2, "0.0.1-old", block, 300, "\x01"), "This demo file appears to be for '0.0.1-old'"},
      {"marker block as long as the rest",
       DemoFile(2, version, "", 0, "").substr(0, 14 + version.size()) + std::string("\x05\0\0\0", 4) + "12345",
       "Invalid demo file."},
      {"marker count beyond the block", DemoFile(2, version, std::string("\x05\0\0\0", 4), 300, "\x01"),
       "Invalid demo file."},
      {"no command stream", DemoFile(2, version, block, 300, ""), "Invalid demo file."},
      {"a newer format", DemoFile(3, version, block, 300, "\x01"), "Invalid demo file."},
      {"the largest version", DemoFile(0xFFFFFFFF, version, block, 300, "\x01"), "Invalid demo file."},
      {"version 0", DemoFile(0, version, "", 300, "\x01", false), "Invalid demo file."},
      {"huge marker length", DemoFile(2, version, "", 300, "\x01").substr(0, 14 + version.size()) +
                                 std::string("\xFF\xFF\xFF\x7F", 4) + "rest",
       "Invalid demo file."},
  };
  for (const Case& c : cases) {
    std::string path = env.root.path + "/case.dmo";
    // The temporary stream is closed at the end of this statement, so all bytes are in the file
    // before it is read.
    std::ofstream(path, std::ios::binary) << c.bytes;
    // A new application for each case, so markers, length or seed from an earlier file cannot
    // stand in for what this one should have set.
    TestApp a(env.root.path + "/registry");
    a.mDemoFileName = path;
    std::string error;
    bool ok = a.ReadDemoBuffer(error);
    EXPECT_EQ(ok, c.error.empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    if (ok && std::string(c.what) == "good") {
      // Asserted rather than expected, because front() on an empty list is undefined.
      ASSERT_EQ(a.mDemoMarkerList.size(), 1u);
      EXPECT_EQ(a.mDemoMarkerList.front().first, "Harvest");
      EXPECT_EQ(a.mDemoMarkerList.front().second, 250);
      EXPECT_EQ(a.mDemoLength, 300);
      EXPECT_EQ(a.mRandSeed, 12345u);
    }
  }
  TestApp a(env.root.path + "/registry");
  a.mDemoFileName = env.root.path + "/missing.dmo";
  std::string error;
  EXPECT_FALSE(a.ReadDemoBuffer(error));
  EXPECT_EQ(error, "Demo file not found: " + env.root.path + "/missing.dmo");
}

// Each case writes a broken stream and then runs the call that meets it, since input, data blocks,
// settings and positions are read through different calls. All must end alike: one message, a
// shutdown and exit status 1.
TEST_F(Demo, DamagedStreamsStopPlaybackWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(Nimb::Buffer&)> write;
    std::function<void(TestApp&)> run;
  } cases[] = {
      {"unknown command", [](Nimb::Buffer& b) { Long(b, 0, 13); }, [](TestApp& a) { a.ProcessDemo(); }},
      {"a data block where input was expected", [](Nimb::Buffer& b) { Long(b, 0, Nimb::DEMO_SYNC), b.WriteLong(0); },
       [](TestApp& a) { a.ProcessDemo(); }},
      {"a data block longer than the recording",
       [](Nimb::Buffer& b) {
         Long(b, 0, Nimb::DEMO_SYNC);
         // Announces nearly two gigabytes where four bytes follow. The length has to be checked
         // against what is left before it is used, and the caller's buffer stays empty.
         b.WriteLong(0x7FFFFFF0);
         b.WriteLong(7);
       },
       [](TestApp& a) {
         Nimb::Buffer block;
         a.DemoSyncBuffer(&block);
         EXPECT_EQ(block.GetDataLen(), 0);
       }},
      {"a key press where a setting was expected",
       [](Nimb::Buffer& b) {
         Long(b, 0, Nimb::DEMO_KEY_DOWN);
         b.WriteNumBits('A', 8);
       },
       [](TestApp& a) {
         int v = 5;
         EXPECT_FALSE(a.RegistryReadInteger("MusicVolume", &v));
         // A refused read leaves the caller's value as it was, so a default set beforehand still
         // holds.
         EXPECT_EQ(v, 5);
       }},
      {"a setting longer than the recording",
       [](Nimb::Buffer& b) {
         Long(b, 0, Nimb::DEMO_REGISTRY_READ);
         // A recorded setting is a success bit, a four-byte type and a four-byte length before its
         // data; here a million bytes are claimed and none follow.
         b.WriteNumBits(1, 1);
         b.WriteLong(REG_DWORD);
         b.WriteLong(1000000);
       },
       [](TestApp& a) {
         int v = 5;
         EXPECT_FALSE(a.RegistryReadInteger("MusicVolume", &v));
       }},
      {"a mouse position cut short",
       [](Nimb::Buffer& b) {
         // The command's head is complete, so what comes after it is not taken for fill. 10 + 4 +
         // 1 = 15 bits are written, and the position alone needs 24.
         Long(b, 0, Nimb::DEMO_MOUSE_POSITION);
         b.WriteNumBits(1, 4);
         // the rest of the 24 bits is missing, and more than the last byte's fill
         b.WriteNumBits(0, 1);
       },
       [](TestApp& a) { a.ProcessDemo(); }},
  };
  for (const Case& c : cases) {
    // A stopped replay leaves the shutdown flag and exit status set, so the next case needs a new
    // application and an empty list of boxes.
    app.reset(new TestApp(env.root.path + "/registry"));
    boxes.clear();
    Nimb::Buffer stream;
    c.write(stream);
    PlayStream(stream);
    c.run(*app);
    // Exactly one box: playback must not complain again after it has stopped. The assert also
    // guards boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NE(boxes[0].find("The demo cannot be played on"), std::string::npos) << c.what;
    EXPECT_TRUE(app->mShutdown) << c.what;
    EXPECT_EQ(app->mExitStatus, 1) << c.what << ": a stopped replay is no success";
  }
}

// Bits are stored in whole bytes, so up to seven can be left over after the last command. Here 18
// bits take three bytes and leave 6, too few for a short move (18) or a long command's head (10);
// read as a command they would be reported as damage.
TEST_F(Demo, TheLastBytesFillBitsAreNotACommand) {
  app->AddLogWidget();
  app->log.clear();
  Nimb::Buffer stream;
  stream.WriteNumBits(0, 4), stream.WriteNumBits(1, 1), stream.WriteNumBits(0, 1);
  stream.WriteNumBits(3, 6), stream.WriteNumBits(4, 6);  // 18 bits: 6 bits of fill follow
  PlayStream(stream);
  app->ProcessDemo();
  EXPECT_EQ(app->log, (std::vector<std::string>{"0 move 3,4"}));
  EXPECT_TRUE(app->mDemoEnded);
  EXPECT_TRUE(boxes.empty());
  // The bytes end at update 0, where the recording was saved: the replay is over.
  EXPECT_FALSE(app->mShutdown) << "the header's end update is still ahead";
  // Moves the end to update 0, where the application already stands, so the next pass ends the
  // replay.
  app->mDemoLength = 0;
  app->ProcessDemo();
  EXPECT_TRUE(app->mShutdown);
}

TEST_F(Demo, TheInputEndsWithTheBytesAndTheReplayAtTheRecordingsEndUpdate) {
  // The stream's last command stands at update 5; the header's end update is short of it, at
  // it, one past it, or far beyond, as a cut file may claim: the replay then goes on without
  // input, as a run does whose player left the mouse alone.
  struct Case {
    // The last command stands at 2 + 3 = 5, and the replay ends at the later of that and the end
    // update: 4 gives 5, 5 gives 5, 6 gives 6. With 0x7FFFFFFF the end is not reached and all 100
    // passes make an update.
    uint32_t endUpdate;
    bool ends;
    int updates;  // made before the end, or in the 100 passes the test plays
  } cases[] = {{4, true, 5}, {5, true, 5}, {6, true, 6}, {0x7FFFFFFF, false, 100}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->AddLogWidget();
    app->log.clear();
    boxes.clear();
    Nimb::Buffer stream;
    Long(stream, 2, Nimb::DEMO_KEY_DOWN);
    stream.WriteNumBits('K', 8);
    Long(stream, 3, Nimb::DEMO_IDLE);
    PlayStream(stream);
    app->mDemoLength = static_cast<int32_t>(c.endUpdate);
    int updates = 0;
    for (int i = 0; i < 100 && !app->mShutdown; ++i) {
      app->ProcessDemo();
      // ProcessDemo may have ended the replay in this very pass, so the flag is asked again before
      // an update is made and counted.
      if (!app->mShutdown && app->DoUpdateFrames()) ++updates;
    }
    EXPECT_EQ(app->mShutdown, c.ends) << c.endUpdate;
    EXPECT_EQ(updates, c.updates) << c.endUpdate;
    // The key, 'K' = 75, comes once and at its own update, whatever the header claims about the
    // end.
    EXPECT_EQ(std::count(app->log.begin(), app->log.end(), "2 down 75"), 1) << c.endUpdate;
    EXPECT_TRUE(boxes.empty()) << "a complete recording is no error";
    EXPECT_EQ(app->mExitStatus, 0) << c.endUpdate;
  }
}

TEST_F(Demo, ARecordingIsSavedAsItsCommandsWithTheUpdateItEndedAt) {
  // A key at update 2, then nothing until the recording is saved at update 40: the file holds
  // the one command, and the end update tells how long the run went on after it.
  app->mRecordingDemoBuffer = true;
  app->mDemoFileName = env.root.path + "/quiet.dmo";
  // The seed DemoFile writes, so that the whole file can be compared byte for byte.
  app->mRandSeed = 12345;
  app->mUpdateCount = 2;
  app->RecordDeferredMessage(MessageRecord{0, WM_KEYDOWN, 'K', 0});
  app->mUpdateCount = 40;
  app->WriteDemoBuffer();
  app->mRecordingDemoBuffer = false;
  Nimb::Buffer stream;
  Long(stream, 2, Nimb::DEMO_KEY_DOWN);
  stream.WriteNumBits('K', 8);
  // Four zero bytes are a marker block with a count of none. The 38 quiet updates after the key
  // add no fillers to the stream; they show only in the end update, 40.
  EXPECT_EQ(ReadFile(app->mDemoFileName),
            DemoFile(2, app->mProductVersion, std::string(4, '\0'), 40, BufferBytes(stream)));
}

TEST_F(Demo, ADemoThatCannotBeReadEndsTheProgramWithAFailure) {
  // The block runs in a child process, as Init is expected to end it. Should Init return, exit(0)
  // gives the wrong code and the test fails.
  EXPECT_EXIT(
      {
        TestApp a(env.root.path + "/registry");
        a.mPlayingDemoBuffer = true;
        a.mDemoFileName = env.root.path + "/missing.dmo";
        a.Init();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(Demo, AWorkingFolderThatDoesNotExistEndsTheProgramWithAFailure) {
  // Beyond the exit code, the child's error output must name the folder, so that the user can see
  // which one was meant.
  EXPECT_EXIT(
      {
        TestApp a(env.root.path + "/registry");
        a.SetCommandLine("greenvale -changedir=" + env.root.path + "/no/such/folder");
        a.Init();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "no/such/folder");
}

TEST_F(Demo, WithoutAUserFolderARecordingIsNotSaved) {
  // Init leaves the name relative when no user folder is known; the working folder is the
  // program's own and must stay untouched.
  const std::string here = env.root.path + "/program";
  ASSERT_EQ(std::system(("mkdir -p '" + here + "'").c_str()), 0);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The working folder belongs to the whole test process. From here until it is set back there is
  // no assert, since one that failed would return early and leave the later tests in this folder.
  ASSERT_EQ(chdir(here.c_str()), 0);
  app->mRecordingDemoBuffer = true;
  app->mDemoFileName = "nimbapp.dmo";
  testing::internal::CaptureStderr();
  app->WriteDemoBuffer();
  const std::string said = testing::internal::GetCapturedStderr();
  app->mRecordingDemoBuffer = false;
  EXPECT_EQ(chdir(old), 0);
  struct stat st;
  // stat fails when there is no such file, so a nonzero result means nothing was written.
  EXPECT_NE(stat((here + "/nimbapp.dmo").c_str(), &st), 0);
  EXPECT_NE(said.find("no user folder"), std::string::npos) << said;
}

TEST_F(Demo, PlaybackWaitsForTheNextCommandsUpdate) {
  Nimb::Buffer stream;
  Long(stream, 2, Nimb::DEMO_KEY_DOWN);
  stream.WriteNumBits('K', 8);
  Long(stream, 0, Nimb::DEMO_IDLE);
  PlayStream(stream);
  app->AddLogWidget();
  app->log.clear();
  app->ProcessDemo();
  EXPECT_TRUE(app->DoUpdateFrames());
  app->ProcessDemo();
  EXPECT_TRUE(app->DoUpdateFrames());
  // The second update has brought the run to the key's place. Without a ProcessDemo in between the
  // key is still waiting, so no update may be made; the log then shows "2 down 75" between updates
  // 2 and 3.
  EXPECT_FALSE(app->DoUpdateFrames()) << "the key is due before update 3";
  app->ProcessDemo();
  EXPECT_TRUE(app->DoUpdateFrames());
  EXPECT_EQ(app->log, (std::vector<std::string>{"1 update", "2 update", "2 down 75", "3 update"}));
}

TEST_F(Demo, VolumesComeBackAfterPlayback) {
  // Without the volume toggle the volumes stay what they were.
  app->mPlayingDemoBuffer = true;
  app->SetMusicVolume(0.6);
  app->SetSfxVolume(0.7);
  app->Shutdown();
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.6);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.7);

  // The toggle silences both; shutting down gives them back.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mPlayingDemoBuffer = true;
  app->SetMusicVolume(0.6);
  app->SetSfxVolume(0.7);
  app->TogglePlaybackVolume();
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.0);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.0);
  app->Shutdown();
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.6);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.7);

  // Toggled twice: back at once.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mPlayingDemoBuffer = true;
  // Zero is a volume like the others: switching the toggle off must bring back this 0.0 and not
  // take it for "nothing remembered".
  app->SetMusicVolume(0.0);  // the player's own choice
  app->SetSfxVolume(0.5);
  app->TogglePlaybackVolume();
  app->TogglePlaybackVolume();
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.0);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.5);
}

// The cases run in order on one application and build on each other: the speed goes 1.5, 1.0, 1 /
// 1.5 and back to 1.0 with '=', and the second 'p' undoes the first. Jumps count back from the end
// at 100 updates a second, so '9' is 5 seconds and '4' two minutes before it.
TEST_F(Demo, PlayerKeys) {
  app->mPlayingDemoBuffer = true;
  app->mDemoLength = 100000;
  app->mUpdateCount = 50;
  struct Case {
    wchar_t key;
    std::function<void(TestApp&)> check;
  } cases[] = {
      {L'+', [](TestApp& a) { EXPECT_DOUBLE_EQ(a.mUpdateMultiplier, 1.5); }},
      {L'-', [](TestApp& a) { EXPECT_DOUBLE_EQ(a.mUpdateMultiplier, 1.0); }},
      {L'-', [](TestApp& a) { EXPECT_DOUBLE_EQ(a.mUpdateMultiplier, 1.0 / 1.5); }},
      {L'=', [](TestApp& a) { EXPECT_DOUBLE_EQ(a.mUpdateMultiplier, 1.0); }},
      {L'0', [](TestApp& a) { EXPECT_EQ(a.mFastForwardToUpdateNum, 100000); }},
      {L'4', [](TestApp& a) { EXPECT_EQ(a.mFastForwardToUpdateNum, 100000 - 12000); }},
      {L'9', [](TestApp& a) { EXPECT_EQ(a.mFastForwardToUpdateNum, 100000 - 500); }},
      {L'n', [](TestApp& a) {
         EXPECT_EQ(a.mFastForwardToUpdateNum, 51);
         EXPECT_TRUE(a.mFastForwardStep);
       }},
      {L'M', [](TestApp& a) { EXPECT_TRUE(a.mFastForwardToMarker); }},
      {L'p', [](TestApp& a) {
         EXPECT_TRUE(a.mPaused);
         EXPECT_DOUBLE_EQ(a.mUpdateFTimeAcc, 0.0);
       }},
      {L'P', [](TestApp& a) { EXPECT_FALSE(a.mPaused); }},
  };
  for (const Case& c : cases) {
    // Set anew before each key, so that the 0.0 expected after pausing is the pause's own doing.
    app->mUpdateFTimeAcc = 50;
    app->DemoPlayerKey(c.key);
    c.check(*app);
  }
}

// The text is the time left before the end, read from the right as seconds, minutes and hours. One
// second is added and each counts 100 updates: "0:2" and "2" give 3 * 100 = 300, "1:00:00" gives
// 3601 * 100 = 360100. That is more than the recording's length, and the target is then negative,
// not cut off at 0.
TEST_F(Demo, JumpToTimeAndMarkers) {
  app->mDemoLength = 10000;
  app->JumpToTime("0:2");
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000 - 300);
  app->JumpToTime("2");
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000 - 300);
  app->JumpToTime("1:00:00");
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000 - 360100);
  uint32_t type = 0;
  std::string data;
  ASSERT_TRUE(app->store.QueryValue("HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell", "DemoJumpTime", type, data));
  EXPECT_EQ(type, REG_SZ);
  // The last text entered is kept as typed, with its closing zero: seven characters and one byte.
  EXPECT_EQ(data, std::string("1:00:00\0", 8));

  app->mUpdateCount = 100;
  app->mDemoMarkerList = {{"Start", 50}, {"Harvest", 9700}, {"Storm", 1000}};
  // Start at 50 lies behind update 100 and is left out. The others keep the list's order, not that
  // of their updates. The time shown is what remains after the marker: (10000 - 9700) / 100 = 3
  // seconds, (10000 - 1000) / 100 = 90 seconds.
  auto lines = app->MarkerListLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.front().first, L"Harvest (00:00:03)");
  EXPECT_EQ(lines.front().second, 9700);
  EXPECT_EQ(lines.back().first, L"Storm (00:01:30)");
  app->JumpToMarker(9700);
  EXPECT_EQ(app->mFastForwardToUpdateNum, 9700);
  app->JumpToMarker(20);
  EXPECT_EQ(app->mFastForwardToUpdateNum, 9700) << "markers behind are not jumped to";
}

// The gaps add up to 3, 7 and 12. Fast-forwarding has to stop for each command on the way, so the
// keys appear in the log at updates 3 and 7 and not together at the target.
TEST_F(Demo, FastForwardTakesRecordedInputOnTheWay) {
  Nimb::Buffer stream;
  Long(stream, 3, Nimb::DEMO_KEY_DOWN);
  stream.WriteNumBits('A', 8);
  Long(stream, 4, Nimb::DEMO_KEY_DOWN);
  stream.WriteNumBits('B', 8);
  Long(stream, 5, Nimb::DEMO_IDLE);  // the recording goes on to update 12
  PlayStream(stream);
  app->AddLogWidget();
  app->log.clear();
  app->mFastForwardToUpdateNum = 12;
  // Bounded by 100 steps, so a fast-forward that gets stuck fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 100 && app->mUpdateCount < 12; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateCount, 12);
  auto has = [&](const std::string& s) { return std::find(app->log.begin(), app->log.end(), s) != app->log.end(); };
  EXPECT_TRUE(has("3 down 65"));
  EXPECT_TRUE(has("7 down 66"));
  // Muted while fast-forwarding; the sound comes back at the target.
  EXPECT_FALSE(app->IsMuted());
}

TEST_F(Demo, FileReadsAreRecordedAndReplayed) {
  std::string path = env.root.path + "/level.xml";
  std::ofstream(path, std::ios::binary) << "<level size='3'/>";
  Nimb::Buffer recording;
  {
    TestApp rec(env.root.path + "/registry");
    rec.mRecordingDemoBuffer = true;
    Nimb::Buffer a, b, c;
    EXPECT_TRUE(rec.ReadFileToBuffer(path, a));
    // A failed read is recorded as well, so that the replay fails at the same place even if the
    // file exists by then.
    EXPECT_FALSE(rec.ReadFileToBuffer(env.root.path + "/missing.xml", b));
    // Opening for output already creates the file. An empty file is a successful read of no bytes
    // and must stay distinct from a missing one.
    std::ofstream(env.root.path + "/empty.xml", std::ios::binary).flush();
    EXPECT_TRUE(rec.ReadFileToBuffer(env.root.path + "/empty.xml", c));
    EXPECT_EQ(c.GetDataLen(), 0);
    EXPECT_TRUE(rec.ReadFileToBuffer(path, a, true)) << "not recorded";
    recording.WriteBytes(rec.mDemoBuffer.GetDataPtr(), static_cast<size_t>(rec.mDemoBuffer.GetDataLen()));
    rec.mRecordingDemoBuffer = false;
  }
  // The file changes after the recording; the replay sees what the recorded run saw.
  std::ofstream(path, std::ios::binary) << "<level size='99'/>";
  PlayStream(recording);
  Nimb::Buffer a, b, c;
  EXPECT_TRUE(app->ReadFileToBuffer(path, a));
  EXPECT_EQ(BufferBytes(a), "<level size='3'/>");
  EXPECT_FALSE(app->ReadFileToBuffer(env.root.path + "/missing.xml", b));
  // Another name than the recorded empty.xml, and no such file exists: results are given back in
  // the order of the reads, and the path is not compared.
  EXPECT_TRUE(app->ReadFileToBuffer(env.root.path + "/whatever.xml", c));
  EXPECT_EQ(c.GetDataLen(), 0);
  EXPECT_TRUE(boxes.empty());
  app->mPlayingDemoBuffer = false;
}

TEST_F(Demo, HttpResultsAreRecordedAndReplayedWithoutASocket) {
  // The recorded run talks to a listener of the test's own that answers only when the test
  // says so: "in progress" is always seen first, then the finished transfer with its body.
  platform::TcpSocket listener;
  ASSERT_TRUE(listener.ListenLoopback());
  const std::string url = "127.0.0.1:" + std::to_string(listener.Port()) + "/";
  const std::string request = "GET / HTTP/1.0\r\n\r\n";
  {
    TestApp rec(env.root.path + "/registry");
    rec.mRecordingDemoBuffer = true;
    Nimb::HTTPTransfer transfer;
    transfer.Post(url, request);
    int32_t id = transfer.GetTransferId();
    // No one has accepted the connection yet, so the transfer cannot be finished. Asking now puts
    // the "in progress" result into the recording ahead of the final one.
    EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_IN_PROGRESS);
    platform::TcpSocket client;
    ASSERT_TRUE(listener.Accept(client, 5000));
    // The whole request is read before the answer, so that closing sends no reset.
    std::string received;
    const uint32_t start = platform::TickCountMs();
    // Receives until the request is complete or five seconds have passed. The request may arrive
    // in pieces; a wait that runs out or a read that would block is tried again, while an end or
    // error leaves the loop and fails the comparison below. The unsigned difference also holds
    // when the tick count wraps.
    while (received.size() < request.size() && platform::TickCountMs() - start < 5000) {
      char bytes[64];
      if (client.Wait(true, false, 50) != platform::SocketWait::Ready) continue;
      const long n = client.Receive(bytes, sizeof bytes);
      if (n <= 0 && n != platform::TcpSocket::kWouldBlock) break;
      if (n > 0) received.append(bytes, static_cast<size_t>(n));
    }
    EXPECT_EQ(received, request);
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\nthe body";
    EXPECT_EQ(client.Send(reply.data(), reply.size()), static_cast<long>(reply.size()));
    // The reply gives no length, so in HTTP/1.0 the closed connection is what marks the end of the
    // body.
    client.Close();
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_DONE);
    // Timing block (update 0, no gap), long command 17, id, result, content; once per change.
    Nimb::Buffer want;
    // In progress is 2 with no content, done is 0 with the body.
    for (auto [result, content] : {std::pair<int, const char*>{2, ""}, {0, "the body"}}) {
      Long(want, 0, Nimb::DEMO_HTTP_RESULT);
      want.WriteLong(static_cast<uint32_t>(id));
      want.WriteByte(static_cast<uint8_t>(result));
      want.WriteString(content);
    }
    EXPECT_EQ(BufferBytes(rec.mDemoBuffer), BufferBytes(want));
    rec.mRecordingDemoBuffer = false;
  }
  // A replayed transfer with the recorded run's sequence of ids reads its results back; a
  // command of another transfer is left in place.
  Nimb::HTTPTransfer::SetDemoChannel(app.get());  // the recording application has gone
  Nimb::HTTPTransfer replayed;
  int32_t id = replayed.GetTransferId() + 2;  // Post resets, then prepares
  Nimb::Buffer stream;
  Long(stream, 0, Nimb::DEMO_HTTP_RESULT);
  stream.WriteLong(static_cast<uint32_t>(id));
  stream.WriteByte(0);
  stream.WriteString("reply body");
  PlayStream(stream);
  replayed.Post("127.0.0.1:1/", "GET / HTTP/1.0\r\n\r\n");
  // Asserted first, since a command with another id would be left unread and the checks below
  // would fail for a reason of the test's own.
  ASSERT_EQ(replayed.GetTransferId(), id);
  Nimb::HTTPTransfer other;
  other.PrepareTransfer("x/");
  // Asked before the transfer that owns the command, while it is still next in the stream. The ids
  // differ, so this transfer stays in progress and must not consume it, or the following check
  // would find nothing.
  EXPECT_EQ(other.GetResultCode(), Nimb::HTTPTransfer::RESULT_IN_PROGRESS);
  EXPECT_EQ(replayed.GetResultCode(), Nimb::HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(replayed.GetContent(), "reply body");
  EXPECT_TRUE(boxes.empty());
  app->mPlayingDemoBuffer = false;
}
