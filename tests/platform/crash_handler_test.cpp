// The fatal-signal handler in a child process that really crashes: the report must be there,
// whole, with a symbolic stack, well within 5 s, and the child must end by its signal.
#include "platform/CrashHandler.h"
#include "platform/MiniDump.h"
#include "platform/StackTrace.h"

#include <alloca.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/gv_crash_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

}  // namespace

// Exported (not static) so that the stack shows its name; unchecked, so that the faults are real;
// never inlined, cloned or split into a cold part, so that an optimised build keeps its frame
// and its name too.
#if defined(__clang__)
#define GV_KEEP_FRAME noinline
#else
#define GV_KEEP_FRAME noipa, optimize("no-reorder-blocks-and-partition")
#endif
__attribute__((no_sanitize("address", "undefined"), GV_KEEP_FRAME)) void CrashingFunctionForTest(int how) {
  if (how == 0) platform::ForceCrash();
  if (how == 1) abort();
  if (how == 2) {
    volatile int zero = 0;
    volatile int value = 7 / zero;
    (void)value;
  }
  if (how == 3) {
    // Unbounded recursion: the stack overflows. The write after the call keeps an optimiser from
    // turning the call into a jump, which would loop for ever on one frame.
    volatile int after = 0;
    CrashingFunctionForTest(3);
    after = after + 1;
  }
}

namespace {

// Whether this program carries a line table: a ".debug_line" section (built with debug
// information).
bool ProgramHasLineTable() {
  const std::string elf = ReadAll("/proc/self/exe");
  if (elf.size() < sizeof(Elf64_Ehdr)) return false;
  Elf64_Ehdr header;
  std::memcpy(&header, elf.data(), sizeof header);
  auto section = [&](size_t i) {
    Elf64_Shdr s{};
    const size_t at = header.e_shoff + i * header.e_shentsize;
    if (at + sizeof s <= elf.size()) std::memcpy(&s, elf.data() + at, sizeof s);
    return s;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const size_t at = names.sh_offset + section(i).sh_name;
    if (at < elf.size() && std::strcmp(elf.c_str() + at, ".debug_line") == 0) return true;
  }
  return false;
}

struct Outcome {
  int signal = 0;
  double seconds = 0;
  std::string report;
};

// `stackShift` moves the crashing calls that many bytes down the stack first, so that a test can
// make a recursion's frames fall against the stack's limit in more than one way.
Outcome CrashChild(int how, const platform::CrashHandlerSettings& settings, const std::string& info = "",
                   size_t stackShift = 0) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (!platform::InstallCrashHandler(settings)) _exit(3);
    platform::SetCrashInfoText(info);
    volatile char* shift = static_cast<char*>(alloca(stackShift + 1));
    shift[0] = 0;
    CrashingFunctionForTest(how);
    _exit(4);
  }
  Outcome outcome;
  int status = 0;
  // Give the child 5 s; a hang is a failure, and the child is then killed.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the crashed child did not end within 5 s";
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.report = ReadAll(settings.reportPath);
  return outcome;
}

TEST(CrashHandler, ACrashingChildLeavesASymbolicReportAndEnds) {
  TempDir dir;
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  Outcome outcome = CrashChild(0, settings, "Level: 7\r\n");
  EXPECT_EQ(outcome.signal, SIGSEGV);
  EXPECT_LT(outcome.seconds, 5.0);
  const std::string& r = outcome.report;
  EXPECT_EQ(r.rfind("Exception: Access Violation (code 0xc0000005) at address 0000000000000000 in thread ", 0), 0u) << r;
  EXPECT_NE(r.find("CrashingFunctionForTest"), std::string::npos) << r;
  EXPECT_NE(r.find("RIP:"), std::string::npos) << r;
  EXPECT_NE(r.find("System: Linux"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\nLevel: 7\r\n"), std::string::npos) << r;
  // Every line ends in exactly one CR LF: no lone LF, no CR CR LF.
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '\n') {
      ASSERT_TRUE(i > 0 && r[i - 1] == '\r') << "lone LF at " << i;
      ASSERT_FALSE(i > 1 && r[i - 2] == '\r') << "CR CR LF at " << i;
    }
  }
  EXPECT_FALSE(std::ifstream(settings.reportPath + ".tmp").good()) << "the temporary file is renamed";
}

// After the crash, the debug information names the stack's functions and their source lines,
// also those the program does not export.
TEST(CrashHandler, TheDebugInformationAddsFunctionsAndLines) {
  TempDir dir;
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  const std::string report = platform::AddSourcePlaces(CrashChild(0, settings).report);
  if (ProgramHasLineTable()) {
    EXPECT_NE(report.find("CrashingFunctionForTest at "), std::string::npos) << report;
    EXPECT_NE(report.find("crash_handler_test.cpp:"), std::string::npos) << report;
  } else {
    // A build without debug information (Release) still names the functions.
    EXPECT_NE(report.find("] CrashingFunctionForTest\r\n"), std::string::npos) << report;
  }
  // Lines that are not stack lines stay as they were.
  EXPECT_EQ(report.rfind("Exception: Access Violation", 0), 0u) << report;
  EXPECT_EQ(platform::AddSourcePlaces("RAX:0 RBX:1\r\nSystem: Linux\r\n"), "RAX:0 RBX:1\r\nSystem: Linux\r\n");
}

TEST(CrashHandler, EachKindOfCrashIsNamedAndReported) {
  struct Case {
    int how;
    int signal;
    const char* firstLine;
  } cases[] = {
      {1, SIGABRT, "Unknown exception: (signal 6)"},
      {2, SIGFPE, "Exception: Integer Divide by Zero (code 0xc0000094)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    platform::CrashHandlerSettings settings;
    settings.reportPath = dir.path + "/crash.txt";
    Outcome outcome = CrashChild(c.how, settings);
    EXPECT_EQ(outcome.signal, c.signal) << c.firstLine;
    EXPECT_EQ(outcome.report.rfind(c.firstLine, 0), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find("CrashingFunctionForTest"), std::string::npos) << outcome.report;
  }
}

TEST(CrashHandler, NamesFollowTheSignalAndItsCode) {
  EXPECT_EQ(platform::CrashExceptionName(SIGSEGV, SEGV_MAPERR), "Exception: Access Violation (code 0xc0000005)");
  EXPECT_EQ(platform::CrashExceptionName(SIGBUS, BUS_ADRALN), "Exception: Data Type Misalignment (code 0x80000002)");
  EXPECT_EQ(platform::CrashExceptionName(SIGBUS, BUS_ADRERR), "Exception: In Page Error (code 0xc0000006)");
  EXPECT_EQ(platform::CrashExceptionName(SIGILL, ILL_ILLOPC), "Exception: Illegal Instruction (code 0xc000001d)");
  EXPECT_EQ(platform::CrashExceptionName(SIGTRAP, TRAP_BRKPT), "Exception: Breakpoint (code 0x80000003)");
  EXPECT_EQ(platform::CrashExceptionName(SIGABRT, 0), "Unknown exception: (signal 6)");
}

TEST(CrashHandler, TheReporterProgramIsStartedWithTheReport) {
  TempDir dir;
  // A stand-in reporter: copies the report it is given beside it.
  std::string reporter = dir.path + "/reporter.sh";
  std::ofstream(reporter) << "#!/bin/sh\ncp \"$1\" \"" << dir.path << "/seen.txt\"\n";
  chmod(reporter.c_str(), 0755);
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  settings.reporterPath = reporter;
  Outcome outcome = CrashChild(0, settings);
  EXPECT_EQ(outcome.signal, SIGSEGV);
  std::string seen;
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = ReadAll(dir.path + "/seen.txt");
  }
  EXPECT_EQ(seen, outcome.report);
}

TEST(CrashHandler, TheReporterGetsTheProductVersionAndReportHostAfterTheReport) {
  TempDir dir;
  // A stand-in reporter: writes its arguments, one a line, beside it.
  std::string reporter = dir.path + "/reporter.sh";
  std::ofstream(reporter) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << dir.path << "/args.tmp\"\nmv \"" << dir.path
                          << "/args.tmp\" \"" << dir.path << "/args.txt\"\n";
  chmod(reporter.c_str(), 0755);
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  settings.reporterPath = reporter;
  // Three arguments at most, each cut to 255 bytes.
  settings.reporterArguments = {"Green Vale", std::string(300, 'v'), "reports.example:8080", "ignored"};
  CrashChild(0, settings);
  std::string seen;
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = ReadAll(dir.path + "/args.txt");
  }
  EXPECT_EQ(seen, dir.path + "/crash.txt\nGreen Vale\n" + std::string(255, 'v') + "\nreports.example:8080\n");
}

}  // namespace

namespace {

// What the layout reader of the test fixtures finds in a dump, key by key.
std::map<std::string, std::string> ReadDump(const std::string& path) {
  std::map<std::string, std::string> facts;
  const std::string command = "python3 " GV_TEST_FIXTURES "/minidump/read_minidump.py '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return facts;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t equals = text.find('=');
    facts[text.substr(0, equals)] = equals == std::string::npos ? std::string() : text.substr(equals + 1);
  }
  facts["exit"] = std::to_string(WEXITSTATUS(pclose(pipe)));
  return facts;
}

bool HavePython() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

platform::CrashHandlerSettings DumpSettings(const TempDir& dir) {
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  settings.dumpPath = dir.path + "/probe.dmp";
  return settings;
}

// The dump of a write to address 0, read as crash tools read the layout.
TEST(CrashHandler, ACrashWritesADumpInTheMinidumpLayout) {
  if (!HavePython()) GTEST_SKIP() << "no python3 to read the dump";
  TempDir dir;
  const platform::CrashHandlerSettings settings = DumpSettings(dir);
  std::ofstream(settings.dumpPath) << "an earlier dump";
  Outcome outcome = CrashChild(0, settings);
  EXPECT_EQ(outcome.signal, SIGSEGV);
  EXPECT_EQ(ReadAll(settings.dumpPath + ".prev"), "an earlier dump");

  std::map<std::string, std::string> dump = ReadDump(settings.dumpPath);
  ASSERT_EQ(dump["exit"], "0") << dump["error"];
  const std::map<std::string, std::string> expected = {
      {"signature", "MDMP"},
      {"version", "0xA793"},
      {"streams", "5"},
      {"time_set", "1"},
      {"kinds", "threads,modules,memory,exception,system"},
      {"architecture", "9"},  // 64-bit x86
      {"processors_set", "1"},
      {"platform", "0x8201"},  // Linux, as crash tools number it
      {"system_text", "Linux"},
      {"exception_code", "0xC0000005"},
      // A write (1) to address 0.
      {"exception_params", "0x1,0x0"},
      {"threads", "1"},
      {"same_context", "1"},
      {"context_size", "0x4D0"},
      {"context_flags", "0x0010000F"},
      {"rip_is_exception_address", "1"},
      {"stack_starts_at_rsp", "1"},
      {"memory_ranges", "1"},
      {"memory_is_stack", "1"},
      {"modules_named", "1"},
      {"has_libc", "1"},
  };
  for (const auto& fact : expected) EXPECT_EQ(dump[fact.first], fact.second) << fact.first;
  // The crashed thread is the one the exception names.
  EXPECT_EQ(dump["exception_thread"], dump["thread"]);
  EXPECT_NE(dump["thread"], "0");
  // The faulting instruction lies in this test program, where the crash was forced.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(dump["crash_module"], self);
  const int stackBytes = std::atoi(dump["stack_bytes"].c_str());
  EXPECT_GT(stackBytes, 0);
  EXPECT_LE(stackBytes, static_cast<int>(platform::kMiniDumpStackBytes));
}

// A stack overflow faults on the first write below the stack. Whether the stack pointer has
// already moved there (a frame's `sub` before its first store) or still stands on the stack's
// last readable byte (a faulting `call` or `push`) depends on how the frame falls against the
// stack's limit, which the stack's random placement and the environment's size shift. Either way
// the dump is whole: with no stack memory when the pointer is off the stack, with the full stack
// window when it is still on it.
TEST(CrashHandler, AnOverflowedStackGivesAWholeDump) {
  if (!HavePython()) GTEST_SKIP() << "no python3 to read the dump";
  const std::string full = std::to_string(platform::kMiniDumpStackBytes);
  // Shifts 16 bytes apart make the frames meet the limit at different points of a frame, so an
  // unoptimised build meets both outcomes.
  for (size_t stackShift : {size_t{0}, size_t{16}, size_t{32}, size_t{48}}) {
    SCOPED_TRACE("stack shifted by " + std::to_string(stackShift));
    TempDir dir;
    const platform::CrashHandlerSettings settings = DumpSettings(dir);
    Outcome outcome = CrashChild(3, settings, "", stackShift);
    EXPECT_EQ(outcome.signal, SIGSEGV);
    std::map<std::string, std::string> dump = ReadDump(settings.dumpPath);
    ASSERT_EQ(dump["exit"], "0") << dump["error"];
    EXPECT_EQ(dump["exception_code"], "0xC0000005");
    EXPECT_EQ(dump["rip_is_exception_address"], "1");
    EXPECT_EQ(dump["memory_is_stack"], "1");
    EXPECT_TRUE(dump["stack_bytes"] == "0" || dump["stack_bytes"] == full) << dump["stack_bytes"];
  }
}

// Without a dump path no dump is written, and nothing is moved aside.
TEST(CrashHandler, NoDumpPathWritesNoDump) {
  TempDir dir;
  platform::CrashHandlerSettings settings;
  settings.reportPath = dir.path + "/crash.txt";
  CrashChild(0, settings);
  EXPECT_EQ(std::system(("test -z \"$(ls '" + dir.path + "' | grep -v crash.txt)\"").c_str()), 0);
}

}  // namespace
