// The command line switches, the numbered demo files and the screen-saver mode's filter.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "engine/app/SystemInfo.h"

using namespace gvtest;
using namespace platform;

namespace {

// Each test feeds switches to a TestApp and then reads back the flags, the demo file name or the
// files left on disk. SetCommandLine with ParseCmdLine takes a whole line, program name included,
// while ParseCommandLine takes bare switches. Demo files are real ones, made by Touch and looked
// up by Exists in a folder under the environment's temporary root. The environment is declared
// first because the app and the folder are both initialised from its path, and it is destroyed
// last.
struct CommandLine : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
  std::string folder = env.root.path + "/demos/";

  CommandLine() {
    // The filter keeps its state for the process, as a program runs one screen saver.
    Nimb::ResetScreenSaverFilter();
    // The folder ends in a slash because names are appended to it directly.
    app->mAppDataFolder = folder;
    // Touch cannot create directories, so the folder must exist before a test runs. The quotes
    // keep a path with spaces in one piece.
    EXPECT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a scan
  // looks for it.
  void Touch(const std::string& name) { std::ofstream(folder + name) << "x"; }
  bool Exists(const std::string& name) {
    struct stat st;
    return stat((folder + name).c_str(), &st) == 0;
  }
};

}  // namespace

TEST_F(CommandLine, QuotedProgramAndQuotedFileName) {
  app->SetCommandLine("\"/opt/green vale/greenvale\" -play -demofile=\"my run.dmo\"");
  app->ParseCmdLine();
  EXPECT_TRUE(app->mCmdLineParsed);
  EXPECT_TRUE(app->mPlayingDemoBuffer);
  EXPECT_FALSE(app->mRecordingDemoBuffer);
  EXPECT_EQ(app->mDemoFileName, folder + "my run.dmo");
}

// When both switches are given, -play wins over -record. A plain file name goes under the data
// folder, but one with a path or drive part stays as typed, and so does the default name. An
// unclosed quote swallows the rest of the line, so its -play is never seen.
TEST_F(CommandLine, ItemsAndTheirValues) {
  struct Case {
    const char* line;
    bool playing, recording, saver;
    std::string demo;  // a leading '@' stands for the demo folder
    std::string dir;
  } cases[] = {
      {"greenvale -record", false, true, false, "nimbapp.dmo", ""},
      {"greenvale -record -play", true, false, false, "nimbapp.dmo", ""},
      {"greenvale -screensaver -changedir=/srv/game", false, false, true, "nimbapp.dmo", "/srv/game"},
      {"greenvale -demofile=/abs/x.dmo", false, false, false, "/abs/x.dmo", ""},
      {"greenvale -demofile=..\\x.dmo", false, false, false, "..\\x.dmo", ""},
      {"greenvale -demofile=C:x.dmo", false, false, false, "C:x.dmo", ""},
      {"greenvale -demofile=a==b.dmo", false, false, false, "@ab.dmo", ""},  // '=' is never kept
      {"\"greenvale\"", false, false, false, "nimbapp.dmo", ""},
      {"\"unclosed -play", false, false, false, "nimbapp.dmo", ""},
      {"greenvale", false, false, false, "nimbapp.dmo", ""},
  };
  for (const Case& c : cases) {
    // Parsed flags stay in the app, so each case needs a new one. The new app is built before
    // reset destroys the old.
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mAppDataFolder = folder;
    app->SetCommandLine(c.line);
    app->ParseCmdLine();
    EXPECT_TRUE(app->mCmdLineParsed) << c.line;
    EXPECT_EQ(app->mPlayingDemoBuffer, c.playing) << c.line;
    EXPECT_EQ(app->mRecordingDemoBuffer, c.recording) << c.line;
    EXPECT_EQ(app->IsScreenSaver(), c.saver) << c.line;
    std::string want = c.demo[0] == '@' ? folder + c.demo.substr(1) : c.demo;
    EXPECT_EQ(app->mDemoFileName, want) << c.line;
    // Rows with an empty dir leave mChangeDirTo unchecked.
    if (!c.dir.empty()) {
      EXPECT_EQ(app->mChangeDirTo, c.dir) << c.line;
    }
    app->mPlayingDemoBuffer = app->mRecordingDemoBuffer = false;
  }
}

TEST_F(CommandLine, RecnumKeepsTheNewestAndNamesTheNext) {
  for (int i = 1; i <= 4; ++i) Touch("nimbapp" + std::to_string(i) + ".dmo");
  Touch("other3.dmo");
  // With files 1 to 4 and three to keep, file 1 is deleted, and the next name is 4 + 1 = 5.
  // Parsing only picks that name: the second call below finds no file 5 and picks it again.
  app->ParseCommandLine("-recnum=3");
  EXPECT_FALSE(Exists("nimbapp1.dmo"));
  EXPECT_TRUE(Exists("nimbapp2.dmo"));
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp5.dmo");

  app->ParseCommandLine("-recnum=0");  // as 5: three files, nothing deleted
  EXPECT_TRUE(Exists("nimbapp2.dmo"));
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp5.dmo");
}

TEST_F(CommandLine, PlaynumCountsBackFromTheNewestInTheSameFolder) {
  for (int n : {3, 7, 9}) Touch("nimbapp" + std::to_string(n) + ".dmo");
  // The number picked is newest - (n - 1), counted in numbers and not in files, so 2 gives 8
  // although the next older file is 7. Zero acts as 1.
  app->ParseCommandLine("-playnum=1");
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp9.dmo");
  EXPECT_TRUE(app->mPlayingDemoBuffer);
  app->ParseCommandLine("-playnum=2");
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp8.dmo");  // 9 - 1, which does not exist
  app->ParseCommandLine("-playnum=0");
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp9.dmo");
  app->mPlayingDemoBuffer = false;
}

TEST_F(CommandLine, NumberedFilesReadLikeARuntimeScan) {
  Touch("nimbapp12abc.dmo");
  Touch("nimbapp.dmo");
  Touch("nimbappx.dmo");
  // The result is the highest number found. Reading stops at the first non-digit, so "12abc"
  // counts as 12, and names without digits add nothing.
  EXPECT_EQ(app->NumberedDemoFiles("nimbapp", 5, false), 12);
  EXPECT_EQ(app->NumberedDemoFiles("nobody", 5, false), 0);
}

TEST_F(CommandLine, NumbersAtTheEdgesOfTheIntRange) {
  Touch("nimbapp2147483647.dmo");
  Touch("nimbapp99999999999.dmo");  // beyond an int: no file of ours
  EXPECT_EQ(app->NumberedDemoFiles("nimbapp", 5, false), 2147483647);
  // The next number is one past the largest int and must not wrap to a negative. The huge count
  // also leaves the existing file in place, which the cases below rely on.
  app->ParseCommandLine("-recnum=99999999999");
  EXPECT_EQ(app->mDemoFileName, folder + "nimbapp2147483648.dmo");
  struct Case {
    const char* line;
    const char* file;
  };
  // Values below 1 act as 1 and values above the int range act as 2147483647. That largest value
  // gives 2147483647 - 2147483646 = 1, so the result never drops below file 1.
  const Case cases[] = {
      {"-playnum=-2147483648", "nimbapp2147483647.dmo"},
      {"-playnum=-99999999999", "nimbapp2147483647.dmo"},
      {"-playnum=2147483647", "nimbapp1.dmo"},
      {"-playnum=2147483648", "nimbapp1.dmo"},
      {"-playnum=2147483646", "nimbapp2.dmo"},
  };
  for (const Case& c : cases) {
    app->ParseCommandLine(c.line);
    EXPECT_EQ(app->mDemoFileName, folder + c.file) << c.line;
  }
  app->mPlayingDemoBuffer = false;
}

TEST_F(CommandLine, UnknownSwitchStopsTheProgram) {
  // The statement runs in a child process. Exit code 3 would mean that parsing returned, so only
  // the switch's own exit with code 1 passes.
  EXPECT_EXIT(
      {
        app->ParseCommandLine("-fullscreen");
        std::exit(3);
      },
      ::testing::ExitedWithCode(1), "Invalid command line parameter: -fullscreen");
}

TEST_F(CommandLine, CrashSwitchOnlyInDevelopersBuilds) {
#ifdef NDEBUG
  EXPECT_EXIT(
      {
        app->ParseCommandLine("-crash");
        std::exit(3);
      },
      ::testing::ExitedWithCode(1), "Invalid command line parameter: -crash");
#else
  // The empty pattern accepts any error output; only the abnormal end of the child process counts.
  EXPECT_DEATH(app->ParseCommandLine("-crash"), "");
#endif
}

TEST_F(CommandLine, ScreenSaverEndsOnTheFourthMouseMove) {
  app->SetCommandLine("greenvale -screensaver");
  app->Init();
  intptr_t result = 0;
  WindowHandle w = app->mHWnd;
  // Messages queued during Init are dropped, so the WM_CLOSE read below can only come from the
  // filter.
  platform::ResetMessageQueue();
  int points[][2] = {{10, 10}, {11, 10}, {11, 12}};
  // True means the filter swallowed the message. Three different positions are tolerated, and the
  // fourth, at (40, 40), posts the close.
  for (auto& p : points) {
    EXPECT_TRUE(app->ScreenSaverFilter(w, WM_MOUSEMOVE, 0, MakeLParam(p[0], p[1]), result));
  }
  // The same position again is no move.
  EXPECT_TRUE(app->ScreenSaverFilter(w, WM_MOUSEMOVE, 0, MakeLParam(11, 12), result));
  // A request to start the saver again is swallowed too, and does not end it.
  EXPECT_TRUE(app->ScreenSaverFilter(w, WM_SYSCOMMAND, SC_SCREENSAVE, 0, result));
  EXPECT_FALSE(app->ScreenSaverFilter(w, WM_MOUSEMOVE, 0, MakeLParam(40, 40), result));
  MessageRecord m;
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
  // Once closing, everything passes.
  EXPECT_FALSE(app->ScreenSaverFilter(w, WM_KEYDOWN, 'A', 0, result));
  // The earlier PeekMessage took the WM_CLOSE off the queue, so an empty queue here shows that the
  // key press posted no second one.
  EXPECT_FALSE(PeekMessage(m));
}

TEST_F(CommandLine, ScreenSaverMessagesGoToTheLogNotABox) {
  std::vector<std::string> boxes;
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  app->ParseCommandLine("-screensaver");
  // The log is written to this process-wide folder, so it is set before the first message and
  // cleared again afterwards.
  Nimb::SetCommonAppDataFolder(folder);
  EXPECT_EQ(app->MsgBox(std::string("Disk full"), std::string("Title"), 0), 1);
  app->Popup(std::string("Fatal"));
  Nimb::SetCommonAppDataFolder("");
  EXPECT_TRUE(boxes.empty());
  std::ifstream log(folder + "ScrError.txt");
  std::string line1, line2;
  std::getline(log, line1);
  std::getline(log, line2);
  // rfind with position 0 is a prefix test. "Disk full " is 10 characters long, so substr(10)
  // below starts at the clock time.
  EXPECT_EQ(line1.rfind("Disk full ", 0), 0u);
  EXPECT_EQ(line2.rfind("Fatal ", 0), 0u);
  // "%s HH:MM:SS %u": the text, a clock time, the tick count.
  std::istringstream fields(line1.substr(10));
  std::string clock;
  unsigned tick = 0;
  fields >> clock >> tick;
  EXPECT_EQ(clock.size(), 8u);
  EXPECT_EQ(clock[2], ':');
  // The tick comes from the test's own clock, so it can be compared exactly.
  EXPECT_EQ(tick, app->clock.now);
}
