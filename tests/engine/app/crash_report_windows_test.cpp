// The crash report windows as the player meets them, driven by window messages: the report
// with its one or two buttons, the details with the description typed into its box, the
// progress while the report goes to a report server of the test's own on 127.0.0.1. Nothing
// is sent unless the player presses "Send Report" and then "Continue".
#include "engine/app/CrashReportApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app_fixture.h"
#include "engine/base/HTTPTransfer.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "platform/CrashHandler.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/TcpSocket.h"
#include "platform/WinMessages.h"
#include "report_server.h"

namespace crash_report_windows_test {

namespace {

using namespace platform;
using gvtest::ReportServer;

const char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
const char kRefused[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n";

// The report program's windows, with a script of steps run while they wait: each step runs
// once, in order, at the first wait after the one before; the faces met are kept.
class Windows : public Nimb::CrashReportApp {
 public:
  explicit Windows(bool fromApplication = true) : CrashReportApp(fromApplication) {
    onWait = [this] { Step(); };
  }
  std::vector<std::function<void()>> script;
  std::vector<std::string> faces;

  void Click(const Nimb::Rect& r) {
    const intptr_t at = MakeLParam(r.x + r.width / 2, r.y + r.height / 2);
    Send(WM_ACTIVATEAPP, 1);
    Send(WM_MOUSEMOVE, 0, at);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(WM_LBUTTONUP, 0, at);
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) Send(WM_CHAR, static_cast<uintptr_t>(c));
  }
  // The window as drawn, written as PNG (for looking at it).
  void Picture(const std::string& path) {
    DrawDirtyStuff();
    Nimb::MemoryImage* screen = mWidgetManager->image;
    ASSERT_NE(screen, nullptr);
    Nimb::ImageLib::Image shot(screen->GetWidth(), screen->GetHeight());
    const uint32_t* bits = screen->GetBits();
    for (int i = 0; i < shot.mWidth * shot.mHeight; ++i) shot.mBits[i] = bits[i] | 0xFF000000u;
    Nimb::ImageLib::WritePNGImage(path, &shot);
  }

 private:
  size_t next_ = 0;
  void Step() {
    const char* names[] = {"none", "report", "details", "progress"};
    const std::string face = names[CurrentFace()];
    if (faces.empty() || faces.back() != face) faces.push_back(face);
    if (next_ < script.size()) script[next_++]();
  }
};

Nimb::CrashReportForm Form() {
  Nimb::CrashReportForm form;
  form.product = "Green Vale";
  form.version = "1.76";
  form.title = "Exception: Access Violation (code 0xc0000005) at address 0000000000000000 in thread 1F";
  form.text = form.title + "\r\n\r\n./greenvale(+0x1f)[0x55d0] CrashingFunction at farm.cpp:12\r\n";
  return form;
}

std::string Part(const std::string& request, const std::string& name) {
  const std::string head = "name=\"" + name + "\"\r\n\r\n";
  const size_t at = request.find(head);
  if (at == std::string::npos) return "<none>";
  const size_t from = at + head.size();
  return request.substr(from, request.find("\r\n--", from) - from);
}

// A report server that takes connections but never answers: a report sent to it stays in
// progress, and a connection shows that something was sent.
struct WindowsTest : ::testing::Test {
  gvtest::TestEnvironment environment;
  TcpSocket silent;
  void SetUp() override { ASSERT_TRUE(silent.ListenLoopback()); }
  void TearDown() override { platform::SetMessageBoxHandler(nullptr); }
  std::string SilentHost() const { return "127.0.0.1:" + std::to_string(silent.Port()); }
  bool SomethingWasSent(int waitMs) {
    TcpSocket client;
    return silent.Accept(client, waitMs);
  }
};

}  // namespace

TEST_F(WindowsTest, TheReportOffersSendingOnlyWithAReportHost) {
  struct Case {
    std::string host;
    Nimb::Rect first;
    Nimb::Rect second;
    std::wstring firstLabel;
  } cases[] = {
      {"", Nimb::Rect(), Nimb::Rect(8, 268, 384, 24), L""},
      {"127.0.0.1:9", Nimb::Rect(8, 268, 188, 24), Nimb::Rect(204, 268, 188, 24), L"Send Report"},
  };
  for (const Case& c : cases) {
    Windows windows;
    ASSERT_TRUE(windows.Open());
    Nimb::HTTPTransfer transfer;
    windows.script = {[&] {
      EXPECT_EQ(windows.FirstButtonRect(), c.first) << c.host;
      EXPECT_EQ(windows.SecondButtonRect(), c.second) << c.host;
      EXPECT_EQ(windows.FirstButtonLabel(), c.firstLabel);
      EXPECT_EQ(windows.SecondButtonLabel(), L"Close Now");
      EXPECT_EQ(windows.Header().GetText(), L"An unexpected error has occured!");
      // The report's CR LF line ends are the box's line breaks.
      const std::vector<std::wstring> lines = windows.Body().WrappedLines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), L""), 2) << "the empty line and the one after the last break";
      EXPECT_EQ(lines.back(), L"");
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [](const std::wstring& line) { return line.rfind(L"./greenvale(+0x1f)", 0) == 0; }));
      for (const std::wstring& line : lines) EXPECT_EQ(line.find(L'\r'), std::wstring::npos);
      windows.Click(windows.SecondButtonRect());
    }};
    EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, c.host, Form()));
    EXPECT_EQ(windows.faces, (std::vector<std::string>{"report"})) << c.host;
    EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_IDLE);
  }
}

// The whole road: "Send Report", a description of two lines typed into the box, "Continue";
// the server gets the report with the description, while the progress window shows.
TEST_F(WindowsTest, SendingPostsTheReportWithTheTypedDescription) {
  ReportServer server({kOk});
  Windows windows;
  ASSERT_TRUE(windows.Open());
  Nimb::HTTPTransfer transfer;
  windows.script = {
      [&] { windows.Click(windows.FirstButtonRect()); },
      [&] {
        EXPECT_EQ(windows.CurrentFace(), Nimb::CrashReportApp::FACE_DETAILS);
        EXPECT_EQ(windows.FirstButtonRect(), Nimb::Rect(8, 268, 188, 24));
        EXPECT_EQ(windows.SecondButtonRect(), Nimb::Rect(204, 268, 188, 24));
        EXPECT_EQ(windows.FirstButtonLabel(), L"Continue");
        EXPECT_EQ(windows.SecondButtonLabel(), L"Abort");
        // Typed text goes to the description, which has the keys; a backspace takes one back.
        windows.Type(L"Ants ate the wirex");
        windows.Type(std::wstring(1, L'\b') + L"s\r" + L"then it froze");
      },
      [&] { windows.Click(windows.FirstButtonRect()); },
  };
  EXPECT_TRUE(Nimb::RunCrashReportWindows(windows, transfer, server.Host(), Form()));
  // The progress window may be done before a wait of its own is seen.
  if (windows.faces.size() == 3 && windows.faces.back() == "progress") windows.faces.pop_back();
  EXPECT_EQ(windows.faces, (std::vector<std::string>{"report", "details"}));
  EXPECT_EQ(windows.CurrentFace(), Nimb::CrashReportApp::FACE_PROGRESS);
  EXPECT_EQ(windows.Progress().GetText().rfind(L"Please Wait", 0), 0u);
  server.thread.join();
  ASSERT_EQ(server.received.size(), 1u);
  const std::string& request = server.received[0];
  EXPECT_EQ(request.rfind("POST /lavish_error.php HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(Part(request, "usertext"), "Ants ate the wires\r\nthen it froze");
  EXPECT_EQ(Part(request, "prod"), "Green Vale");
  EXPECT_EQ(Part(request, "errortitle"), Form().title);
  EXPECT_EQ(Part(request, "errortext"), Form().text);
}

// Every way out before "Continue" sends nothing: "Close Now", closing the report window,
// "Abort" or closing the details window.
TEST_F(WindowsTest, LeavingBeforeContinueSendsNothing) {
  struct Case {
    const char* what;
    int sendClicks;  // presses of "Send Report" before leaving
    bool byClosing;
  } cases[] = {
      {"Close Now", 0, false},
      {"closing the report window", 0, true},
      {"Abort on the details", 1, false},
      {"closing the details window", 1, true},
  };
  for (const Case& c : cases) {
    Windows windows;
    ASSERT_TRUE(windows.Open());
    Nimb::HTTPTransfer transfer;
    if (c.sendClicks) windows.script.push_back([&] { windows.Click(windows.FirstButtonRect()); });
    windows.script.push_back([&] {
      if (c.byClosing) {
        windows.Send(WM_CLOSE);
      } else {
        windows.Click(windows.SecondButtonRect());
      }
    });
    EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, SilentHost(), Form())) << c.what;
    EXPECT_FALSE(SomethingWasSent(200)) << c.what << ": nobody connected";
  }
}

// A report window waiting with nobody at it sends nothing, however long it waits.
TEST_F(WindowsTest, NothingIsSentWithoutAPress) {
  Windows windows;
  ASSERT_TRUE(windows.Open());
  Nimb::HTTPTransfer transfer;
  int waits = 0;
  windows.onWait = [&] {
    if (++waits == 300) windows.Send(WM_CLOSE);
  };
  EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, SilentHost(), Form()));
  EXPECT_FALSE(SomethingWasSent(100));
  EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_IDLE);
}

// Without the crashed program's application the buttons that lead to sending are disabled:
// pressing them does nothing.
TEST_F(WindowsTest, WithoutAnApplicationSendReportIsDisabled) {
  Windows windows(false);
  ASSERT_TRUE(windows.Open());
  Nimb::HTTPTransfer transfer;
  windows.script = {
      [&] {
        EXPECT_FALSE(windows.FirstButtonEnabled());
        windows.Click(windows.FirstButtonRect());
      },
      [] {},
      [&] {
        EXPECT_EQ(windows.CurrentFace(), Nimb::CrashReportApp::FACE_REPORT) << "the press did nothing";
        windows.Click(windows.SecondButtonRect());
      },
  };
  EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, "127.0.0.1:9", Form()));
}

// A refused report asks "Failed to connect to server."; Retry sends it again. With nobody to
// answer the box (no display), the answer is Cancel: nothing is sent again by itself.
TEST_F(WindowsTest, ARefusedReportIsSentAgainOnlyOnRetry) {
  for (bool retry : {true, false}) {
    ReportServer server(retry ? std::vector<std::string>{kRefused, kOk} : std::vector<std::string>{kRefused});
    std::vector<std::string> boxes;
    if (retry) {
      platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        boxes.push_back(request.title + ": " + request.text);
        // Retry once only: a server that gave up must end the test, not resend for ever.
        return boxes.size() == 1 ? platform::IDRETRY : platform::IDCANCEL;
      });
    } else {
      platform::SetMessageBoxHandler(nullptr);
      platform::SetMessageBoxesInteractive(false);
    }
    Windows windows;
    ASSERT_TRUE(windows.Open());
    Nimb::HTTPTransfer transfer;
    windows.script = {[&] { windows.Click(windows.FirstButtonRect()); },
                      [&] { windows.Click(windows.FirstButtonRect()); }};
    EXPECT_EQ(Nimb::RunCrashReportWindows(windows, transfer, server.Host(), Form()), retry);
    server.thread.join();
    EXPECT_EQ(server.received.size(), retry ? 2u : 1u);
    if (retry) {
      EXPECT_EQ(boxes, (std::vector<std::string>{"Connection Failed: Failed to connect to server."}));
    }
  }
}

// "Abort" in the progress window stops a report the server never answers.
TEST_F(WindowsTest, AbortStopsTheProgress) {
  Windows windows;
  ASSERT_TRUE(windows.Open());
  Nimb::HTTPTransfer transfer;
  windows.script = {[&] { windows.Click(windows.FirstButtonRect()); },
                    [&] { windows.Click(windows.FirstButtonRect()); }};
  windows.onWait = [&, step = windows.onWait] {
    step();
    if (windows.CurrentFace() == Nimb::CrashReportApp::FACE_PROGRESS) {
      EXPECT_EQ(windows.SecondButtonRect(), Nimb::Rect(80 + 72, 118 + 36, 96, 22));
      EXPECT_EQ(windows.SecondButtonLabel(), L"Abort");
      windows.Click(windows.SecondButtonRect());
    }
  };
  EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, SilentHost(), Form()));
  EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_ABORTED);
  EXPECT_EQ(windows.faces.back(), "progress");
}

// The description box: typing stops at its limit, a backspace takes one character back,
// Enter breaks the line, other control characters are ignored.
TEST(CrashTextField, TypingKeepsToTheLimit) {
  Nimb::CrashTextField field(true, true);
  field.SetMaxChars(4);
  for (wchar_t c : std::wstring(L"ab\x1b") + L"c\rde") field.KeyChar(c);
  EXPECT_EQ(field.GetText(), L"abc\n");
  field.KeyChar(L'\b');
  field.KeyChar(L'x');
  EXPECT_EQ(field.GetText(), L"abcx");
  field.KeyChar(L'y');
  EXPECT_EQ(field.GetText(), L"abcx");
  Nimb::CrashTextField shown(false, true);
  shown.SetText(L"fixed");
  shown.KeyChar(L'z');
  EXPECT_EQ(shown.GetText(), L"fixed") << "a read-only box takes no typing";
}

// The description is cut to its limit by the box: one short of it, at it and one past it.
TEST(CrashTextField, TheDescriptionLimitIsTheSentLimit) {
  for (size_t typed : {Nimb::kMaxCrashDescription - 1, Nimb::kMaxCrashDescription, Nimb::kMaxCrashDescription + 1}) {
    Nimb::CrashTextField field(true, true);
    field.SetMaxChars(Nimb::kMaxCrashDescription);
    for (size_t i = 0; i < typed; ++i) field.KeyChar(L'a');
    EXPECT_EQ(field.GetText().size(), std::min(typed, Nimb::kMaxCrashDescription));
  }
}

// Pictures of the three windows, for looking at them: written when GV_CRASH_PICTURES names
// a folder.
TEST_F(WindowsTest, PicturesOfTheWindows) {
  const char* folder = std::getenv("GV_CRASH_PICTURES");
  if (!folder) GTEST_SKIP() << "pictures are written on request (GV_CRASH_PICTURES)";
  const std::string out = folder;
  Windows windows;
  ASSERT_TRUE(windows.Open());
  Nimb::HTTPTransfer transfer;
  bool progressShot = false;
  windows.script = {
      [&] {
        windows.Picture(out + "/crash_report.png");
        windows.Click(windows.FirstButtonRect());
      },
      [&] {
        windows.Type(L"I was planting carrots when the window went dark.\rIt happened twice.");
      },
      [&] {
        windows.Picture(out + "/crash_details.png");
        windows.Click(windows.FirstButtonRect());
      },
  };
  windows.onWait = [&, step = windows.onWait] {
    step();
    if (windows.CurrentFace() == Nimb::CrashReportApp::FACE_PROGRESS && !progressShot &&
        windows.Progress().GetText().size() > 14) {
      progressShot = true;
      windows.Picture(out + "/crash_progress.png");
      windows.Click(windows.SecondButtonRect());
    }
  };
  Nimb::RunCrashReportWindows(windows, transfer, SilentHost(), Form());
  EXPECT_TRUE(progressShot);
}

namespace {

// The process whose command line holds the text (the report program started by a crashed
// child is nobody's child here); 0 when there is none.
pid_t ProcessWithArgument(const std::string& text) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (line.find(text) != std::string::npos) return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

__attribute__((noinline)) void CrashForTheReportProgram() { platform::ForceCrash(); }

}  // namespace

// A real crash starts the report program beside the game: it adds functions and source lines
// to the report and shows its window, which waits for the player and sends nothing by itself.
TEST_F(WindowsTest, ACrashStartsTheReportProgramWhichSendsNothingByItself) {
  const std::string reporter = platform::ExecutableFolder() + "/../game/crashreport";
  ASSERT_TRUE(std::filesystem::exists(reporter)) << reporter;
  platform::CrashHandlerSettings settings;
  settings.reportPath = environment.root.path + "/crash.txt";
  settings.dumpPath = environment.root.path + "/test.dmp";
  settings.reporterPath = reporter;
  settings.reporterArguments = {"Green Vale", "1.76", SilentHost()};
  const pid_t child = fork();
  if (child == 0) {
    if (!platform::InstallCrashHandler(settings)) _exit(3);
    CrashForTheReportProgram();
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));

  // The report program is up when it has named the stack's places in the report.
  pid_t shown = 0;
  std::string report;
  for (int i = 0; i < 300 && report.find("crash_report_windows_test.cpp:") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(settings.reportPath, std::ios::binary);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!shown) shown = ProcessWithArgument(settings.reportPath);
  }
  EXPECT_NE(report.find("CrashForTheReportProgram"), std::string::npos) << report;
  EXPECT_NE(report.find("crash_report_windows_test.cpp:"), std::string::npos) << report;
  ASSERT_NE(shown, 0) << "the report program runs";
  EXPECT_FALSE(SomethingWasSent(1500)) << "nothing is sent while the window waits";
  EXPECT_EQ(ProcessWithArgument(settings.reportPath), shown) << "the window still waits for the player";
  kill(shown, SIGKILL);
}

}  // namespace crash_report_windows_test
