// The message queue, single-instance notices, message boxes, URL opening, cursors and the
// product version: the services that need no display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Cursor.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "platform/ProductVersion.h"
#include "platform/SingleInstance.h"
#include "platform/Time.h"
#include "platform/UrlOpener.h"

namespace shell_test {

using namespace platform;

namespace {

// Owns a fresh folder and deletes it with everything inside when it goes out of scope. Tests
// declare it first, so that whatever works in the folder, locks included, is destroyed before the
// folder is.
struct TempFolder {
  std::string path;
  TempFolder() {
    // mkdtemp writes the chosen name over the X's in place, so the template must be a writable
    // array and not a string literal.
    char tmpl[] = "/tmp/gv_shell_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Sets an environment variable for one scope and then puts the old state back. Nested objects for
// the same name unwind in reverse order, so each restores what it found.
struct ScopedEnv {
  std::string name;
  std::string old;
  // Tells a variable that was unset from one set to an empty string: the first must be removed
  // again at the end, the second set back to empty.
  bool had;
  ScopedEnv(const char* n, const std::string& value) : name(n) {
    const char* v = std::getenv(n);
    had = v != nullptr;
    // Copied before the setenv below, which may invalidate the pointer that getenv returned.
    if (had) old = v;
    setenv(n, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// Takes messages until PeekMessage reports none. With an instance lock held, these peeks are also
// what brings in notices from other copies, so the tests call this repeatedly while they wait.
std::vector<MessageRecord> Drain() {
  std::vector<MessageRecord> out;
  MessageRecord m;
  while (PeekMessage(m)) out.push_back(m);
  return out;
}

}  // namespace

TEST(MessagePump, RegisteredMessagesAreStableAndCaseBlind) {
  uint32_t a = RegisterWindowMessage("NotifyGreen Vale");
  uint32_t b = RegisterWindowMessage("notifygreen vale");
  uint32_t c = RegisterWindowMessage("Other");
  EXPECT_GE(a, kFirstRegisteredMessage);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // The name keeps the letter case of its first registration, although the second spelling found
  // the same number.
  EXPECT_EQ(RegisteredMessageName(a), "NotifyGreen Vale");
  EXPECT_EQ(RegisteredMessageName(WM_CLOSE), "");
}

TEST(MessagePump, PostedMessagesComeBackInOrderAndAltF4Closes) {
  // The queue is shared by the whole process, so messages left by an earlier test would upset the
  // counts below.
  ResetMessageQueue();
  SetPrimaryWindow(3);
  PostMessage(3, WM_KEYDOWN, 'A', 0);
  DefWindowProc(MessageRecord{3, WM_SYSKEYDOWN, static_cast<uintptr_t>(VK_F4), 0});
  // F5 is the counter-example: only F4 turns into WM_CLOSE. Four calls therefore leave three
  // messages, with the close in the place where its key came.
  DefWindowProc(MessageRecord{3, WM_SYSKEYDOWN, static_cast<uintptr_t>(VK_F5), 0});
  PostMessage(kNoWindow, WM_DISPLAYCHANGE, 0, 0);
  auto got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
  EXPECT_EQ(got[1].message, WM_CLOSE);
  EXPECT_EQ(got[1].window, 3u);
  EXPECT_EQ(got[2].message, WM_DISPLAYCHANGE);
  SetPrimaryWindow(kNoWindow);
}

TEST(MessagePump, TimersSpeakWhenNothingElseWaits) {
  ResetMessageQueue();
  SetTimer(4, 100, 5);
  PostMessage(4, WM_CHAR, 'x', 0);
  MessageRecord m;
  // Two 5 ms periods pass, so the timer is already due at the first peek. The posted WM_CHAR still
  // comes first, and the missed periods give one WM_TIMER, not two.
  SleepMs(10);
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.message, WM_CHAR);
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 100u);
  EXPECT_FALSE(PeekMessage(m)) << "one timer message per period";
  KillTimer(4, 100);
  // Waits past another period, so that the silence below comes from KillTimer and not from a timer
  // that is not yet due.
  SleepMs(10);
  EXPECT_FALSE(PeekMessage(m));
}

TEST(SingleInstance, SecondLockSeesTheFirstAndItsNotice) {
  TempFolder t;
  // Points the configuration folder at the temporary one, so a copy of the program the user is
  // really running neither holds this lock nor receives these notices.
  ScopedEnv run("XDG_CONFIG_HOME", t.path);
  ResetMessageQueue();
  SetPrimaryWindow(9);
  uint32_t notify = RegisterWindowMessage("NotifyProduct");
  {
    SingleInstanceLock first("Product Mutex");
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.AlreadyRunning());
    {
      // The lock conflicts even within one process, which lets the test play both copies. A lock
      // under another name is independent of it.
      SingleInstanceLock second("Product Mutex");
      EXPECT_FALSE(second.Held());
      EXPECT_TRUE(second.AlreadyRunning());
      SingleInstanceLock other("Another Mutex");
      EXPECT_TRUE(other.Held());
    }
    // The later copy, which has no window yet, broadcasts; the holder receives the notice as
    // its own registered message.
    SetPrimaryWindow(kNoWindow);
    PostMessage(HWND_BROADCAST, notify, 0, 0);
    // Set back before the first drain, because an incoming notice is addressed to the primary
    // window, checked as 9 below.
    SetPrimaryWindow(9);
    std::vector<MessageRecord> got;
    // The pump asks for notices only every 100 ms, so one drain may find nothing. A hundred tries
    // with 5 ms sleeps allow about half a second.
    for (int i = 0; i < 100 && got.empty(); ++i) {
      got = Drain();
      if (got.empty()) SleepMs(5);
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, notify);
    EXPECT_EQ(got[0].window, 9u);
    EXPECT_EQ(got[0].wParam, 0u);
  }
  // Released at the end of the holder's life.
  SingleInstanceLock after("Product Mutex");
  EXPECT_TRUE(after.Held());
  SetPrimaryWindow(kNoWindow);
}

TEST(SingleInstance, AnyProductNameReachesTheHolder) {
  TempFolder t;
  ScopedEnv run("XDG_CONFIG_HOME", t.path);
  ResetMessageQueue();
  SetPrimaryWindow(9);
  SingleInstanceLock first("Green Vale Mutex");
  ASSERT_TRUE(first.Held());
  // Spaces, a doubled space, non-ASCII UTF-8 bytes and a name of 128 bytes, the longest accepted,
  // must all arrive unchanged to match their registered message.
  const std::string names[] = {"NotifyGreen Vale", "Notify Gr\xC3\xBCne  Tal", std::string(128, 'n')};
  for (const std::string& name : names) {
    uint32_t notify = RegisterWindowMessage(name);
    // A negative second number shows that its sign survives the trip as text.
    EXPECT_TRUE(SendInstanceNotice(name, 7, -3)) << name;
    std::vector<MessageRecord> got;
    for (int i = 0; i < 100 && got.empty(); ++i) {
      got = Drain();
      if (got.empty()) SleepMs(5);
    }
    ASSERT_EQ(got.size(), 1u) << name;
    EXPECT_EQ(got[0].message, notify);
    EXPECT_EQ(got[0].wParam, 7u);
    EXPECT_EQ(got[0].lParam, -3);
  }
  SetPrimaryWindow(kNoWindow);
}

// The pump asks whether a caller waits before it accepts: two callers that connected before
// the pump ran both come through, and a pump with nobody waiting takes nothing.
TEST(SingleInstance, CallersWaitingTogetherAllReachTheHolder) {
  TempFolder t;
  ScopedEnv run("XDG_CONFIG_HOME", t.path);
  ResetMessageQueue();
  SetPrimaryWindow(9);
  SingleInstanceLock first("Product Mutex");
  ASSERT_TRUE(first.Held());
  // Makes the pump ask while nobody waits. The two sends below normally fall within the 100 ms
  // before its next ask, so both callers are waiting by then.
  EXPECT_TRUE(Drain().empty());
  uint32_t notify = RegisterWindowMessage("NotifyProduct");
  EXPECT_TRUE(SendInstanceNotice("NotifyProduct", 1, 0));
  EXPECT_TRUE(SendInstanceNotice("NotifyProduct", 2, 0));
  std::vector<MessageRecord> got;
  // Collects across drains, since the two notices need not arrive in the same one.
  for (int i = 0; i < 100 && got.size() < 2; ++i) {
    for (const MessageRecord& m : Drain()) got.push_back(m);
    if (got.size() < 2) SleepMs(5);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, notify);
  // The values sent were 1 and 2, so the sum checks that both came without demanding an order.
  EXPECT_EQ(got[0].wParam + got[1].wParam, 3u);
  EXPECT_TRUE(Drain().empty());
  SetPrimaryWindow(kNoWindow);
}

TEST(SingleInstance, TheLockLivesWithTheUserNotTheSessionNorHome) {
  TempFolder t;
  ScopedEnv config("XDG_CONFIG_HOME", t.path);
  ScopedEnv session("XDG_RUNTIME_DIR", t.path + "/session1");
  SingleInstanceLock first("Product Mutex");
  ASSERT_TRUE(first.Held());
  {
    // Another login of the same user: another session folder, no HOME at all.
    ScopedEnv other("XDG_RUNTIME_DIR", t.path + "/session2");
    const char* home = std::getenv("HOME");
    // Copied before unsetenv, which may invalidate the pointer. HOME is missing only while the
    // second lock is built and is back before the checks.
    std::string saved = home ? home : "";
    unsetenv("HOME");
    SingleInstanceLock second("Product Mutex");
    if (home) setenv("HOME", saved.c_str(), 1);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.AlreadyRunning());
  }
}

TEST(SingleInstance, RefusesNamesThatCouldBreakTheNotice) {
  TempFolder t;
  ScopedEnv run("XDG_CONFIG_HOME", t.path);
  // A notice is one line of text, so a line break in the name would end it early. The 129-byte
  // name is one over the limit.
  EXPECT_FALSE(SendInstanceNotice("two\nlines", 0, 0));
  EXPECT_FALSE(SendInstanceNotice(std::string(129, 'n'), 0, 0));
  EXPECT_FALSE(SendInstanceNotice("", 0, 0));
  // This name is well formed. The send fails because no lock is held in the fresh folder, so there
  // is nobody to receive it.
  EXPECT_FALSE(SendInstanceNotice("nobody-listens", 0, 0));
}

TEST(SingleInstance, NoticeParserTakesTheRestOfTheLineAsTheName) {
  struct Case {
    std::string text;
    bool ok;
    std::string name;
  };
  // A single space ends the second number and everything up to the line end is the name, which is
  // why " lead" keeps its own space. The case with a zero byte gives its length, 15, because the
  // literal would otherwise stop at that byte.
  const Case cases[] = {
      {"notice 1 -2 Notify Green Vale\n", true, "Notify Green Vale"},
      {"notice 0 0 x\n", true, "x"},
      {"notice 0 0  lead\n", true, " lead"},
      {"notice 0 0 " + std::string(128, 'a') + "\n", true, std::string(128, 'a')},
      {"notice 0 0 " + std::string(129, 'a') + "\n", false, ""},
      {"notice 0 0 \n", false, ""},
      {"notice 0 0 name", false, ""},  // no line end
      {"notice 0 0 a\nb\n", false, ""},
      {"notice 0 name\n", false, ""},
      {std::string("notice 0 0 a\0b\n", 15), false, ""},
      {"hello\n", false, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    uintptr_t w = 9;
    intptr_t l = 9;
    EXPECT_EQ(ParseInstanceNotice(c.text, name, w, l), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(name, c.name);
    }
  }
}

TEST(MessageBox, WithoutADisplayLogsAndAnswersTheDefault) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  // The answer is the button the default flag points at, counted from the left: Abort, Retry,
  // Ignore with MB_DEFBUTTON2 gives IDRETRY. Icon flags do not change it.
  struct Case {
    uint32_t flags;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONWARNING, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
  };
  for (const Case& c : cases) {
    MessageBoxRequest r;
    r.text = "text";
    r.title = "title";
    r.flags = c.flags;
    EXPECT_EQ(ShowMessageBox(r), c.answer) << c.flags;
  }
  EXPECT_FALSE(MessageBoxesInteractive());
}

TEST(MessageBox, HandlerSeesEveryBox) {
  MessageBoxRequest seen;
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    seen = r;
    // Not the default answer of a Yes/No box, so getting it back proves that the handler decided.
    return IDNO;
  });
  MessageBoxRequest r;
  r.text = "Really?";
  r.title = "Question";
  r.flags = MB_YESNO;
  EXPECT_EQ(ShowMessageBox(r), IDNO);
  EXPECT_EQ(seen.text, "Really?");
  // The handler refers to a local variable of this test, so it must be removed before the test
  // ends.
  SetMessageBoxHandler(nullptr);
}

TEST(UrlOpener, OnlyWebAddresses) {
  // The scheme matches in either letter case and something must follow it. Spaces and line breaks
  // are refused anywhere, as is text without a web scheme, such as an option or a path.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://example.org/", true},
      {"HTTPS://example.org/a?b=c&d", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"http://a b", false},
      {"http://a\nb", false},
      {"ftp://example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(UrlOpener, StartsTheOpenerWithTheAddressAsOneArgument) {
  TempFolder t;
  std::string log = t.path + "/args";
  std::string opener = t.path + "/xdg-open";
  {
    std::ofstream f(opener);
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << log << "'; done\n";
  }
  chmod(opener.c_str(), 0755);
  ScopedEnv path("PATH", t.path + ":/usr/bin:/bin");
  // Were this address passed through a shell, the semicolon would end the command and touch would
  // create the file "pwned". The last check looks for that file.
  std::string url = "https://example.org/a;touch${IFS}" + t.path + "/pwned&$(id)";
  ASSERT_TRUE(OpenUrl(url));
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  std::string text;
  // The opener runs as a separate process, so its log appears some time after OpenUrl returns. The
  // wait is limited to about two seconds.
  for (int i = 0; i < 200 && text.empty(); ++i) {
    SleepMs(10);
    std::ifstream f(log);
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
  }
  EXPECT_EQ(text, "[" + url + "]\n");
  struct stat st;
  EXPECT_NE(stat((t.path + "/pwned").c_str(), &st), 0);
}

TEST(Cursor, MasksBecomeSdlPairs) {
  // Most significant bits first: (AND, XOR) = (1,0) transparent, (1,1) inverted,
  // (0,1) white, (0,0) black.
  const uint8_t andMask[] = {0xC0};  // 1 1 0 0
  const uint8_t xorMask[] = {0x60};  // 0 1 1 0
  uint8_t data[1], mask[1];
  MasksToSdl(andMask, xorMask, 1, data, mask);
  // SDL pairs (data, mask): transparent (0,0), inverted (1,0), white (0,1), black (1,1).
  EXPECT_EQ(data[0] & 0xF0, 0x50);
  // Only the four high bits hold the pixels under test. From left to right they are transparent,
  // inverted, white and black, so data reads 0101 (0x50) and mask 0011 (0x30).
  EXPECT_EQ(mask[0] & 0xF0, 0x30);
}

TEST(ProductVersion, OursForTheProgramOnly) {
  EXPECT_EQ(ProductVersion(), GV_PRODUCT_VERSION);
  EXPECT_FALSE(ProductVersion().empty());
  // Only the path of the running executable gives our version. Another program or an empty path
  // gives an empty string.
  EXPECT_EQ(FileProductVersion(ExecutablePath()), ProductVersion());
  EXPECT_EQ(FileProductVersion("/bin/sh"), "");
  EXPECT_EQ(FileProductVersion(""), "");
}

// Asking for notices is a system call, and the loop pumps several times a frame: a notice
// sent just after the pump asked waits for the next ask, 100 ms after it, and then comes.
struct NoticeHolder : ::testing::Test {
  TempFolder folder;
  // Members are built in declaration order, so the folder must stand above this line for its path
  // to exist. Destruction runs in reverse and restores the variable before the folder goes.
  ScopedEnv run{"XDG_CONFIG_HOME", folder.path};
  NoticeHolder() {
    ResetMessageQueue();
    SetPrimaryWindow(9);
  }
  ~NoticeHolder() override { SetPrimaryWindow(kNoWindow); }
};

TEST_F(NoticeHolder, AsksForNoticesEveryHundredMilliseconds) {
  SingleInstanceLock holder("Product Mutex");
  ASSERT_TRUE(holder.Held());
  const uint32_t notify = RegisterWindowMessage("NotifyProduct");
  // Read before the first drain, so the real ask is never earlier than this. Less than 100 ms
  // since `asked` then means less than 100 ms since the ask.
  const uint32_t asked = TickCountMs();
  EXPECT_TRUE(Drain().empty());  // asks now, or a little after `asked`
  ASSERT_TRUE(SendInstanceNotice("NotifyProduct", 5, 0));
  std::vector<MessageRecord> got;
  uint32_t came = 0;
  for (int i = 0; i < 200 && got.empty(); ++i) {
    got = Drain();
    // Read after the drain, so a notice just taken cannot have come later than this time. The
    // unsigned differences stay right even if the tick count wraps.
    came = TickCountMs();
    // Pumps that all ran within 100 ms of the ask take nothing.
    if (came - asked < 100) {
      EXPECT_TRUE(got.empty()) << "at " << came - asked << " ms";
    }
    if (got.empty()) SleepMs(2);
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, notify);
  EXPECT_GE(came - asked, 100u);
}

}  // namespace shell_test
