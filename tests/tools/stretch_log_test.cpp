// The farm-day tool's stretch log: which stretches of the loop it prints and how it splits them.
#include "tools/demo/StretchLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The readings the log takes, set by each test as its clock moves.
demo::StretchLog::Readings gNow;
demo::StretchLog::Readings ReadNow() { return gNow; }

void At(double wallMs, double cpuMs, long faults = 0, long waits = 0) { gNow = {wallMs, cpuMs, faults, waits}; }

// What the log printed, read back from a memory stream.
class Printed {
 public:
  Printed() : mFile(open_memstream(&mText, &mSize)) {}
  ~Printed() {
    std::fclose(mFile);
    std::free(mText);
  }
  std::FILE* file() { return mFile; }
  std::string text() {
    std::fflush(mFile);
    return std::string(mText, mSize);
  }

 private:
  char* mText = nullptr;
  size_t mSize = 0;
  std::FILE* mFile;
};

const char kUpdate[] = "UpdateFrames()";
const char kDraw[] = "NimbAppBase::DrawDirtyStuff";
const char kPresent[] = "NimbAppBase::Redraw";
const char kSleep[] = "NimbAppBase::Process.Sleep";

TEST(StretchLog, SplitsALongStretchIntoUpdatesDrawingAndPresent) {
  Printed out;
  At(0, 0);
  demo::StretchLog log(8.0, out.file(), &ReadNow);
  log.Open(kSleep);
  At(100, 50, 10, 3);
  log.Close(kSleep);  // the stretch starts at 100 ms
  log.Open(kUpdate), At(101, 51), log.Close(kUpdate);
  log.Open(kUpdate), At(103, 53), log.Close(kUpdate);
  log.Open(kDraw), At(104, 54);
  log.Open("Widget::Draw"), At(105, 55), log.Close("Widget::Draw");  // not one of the parts
  log.Open(kPresent), At(111, 55.5), log.Close(kPresent);
  At(112, 56), log.Close(kDraw);
  At(112.5, 56.25, 12, 4);
  log.Open(kSleep);
  // Updates 1 ms + 2 ms; drawing 9 ms (CPU 3) less its 6 ms present (CPU 0.5); 12.5 ms in all,
  // 6.25 of it on the processor.
  EXPECT_EQ(out.text(),
            "stretch 2 at update 2: 12.50 ms (CPU 6.25); 2 updates 3.00 (3.00), 1 draws 3.00 (2.50), "
            "present 6.00 (0.50); 2 faults, 1 waits\n");
}

TEST(StretchLog, PrintsOnlyStretchesLongerThanTheThreshold) {
  const struct {
    double wallMs;
    bool printed;
  } cases[] = {{7.99, false}, {8.0, false}, {8.01, true}};
  for (const auto& c : cases) {
    Printed out;
    At(0, 0);
    demo::StretchLog log(8.0, out.file(), &ReadNow);
    At(c.wallMs, 1);
    log.Open(kSleep);
    EXPECT_EQ(!out.text().empty(), c.printed) << c.wallMs;
    EXPECT_EQ(log.Stretches(), 1);
  }
}

TEST(StretchLog, EachStretchHasItsOwnSplitWhileUpdatesCountOn) {
  Printed out;
  At(0, 0);
  demo::StretchLog log(0.5, out.file(), &ReadNow);
  log.Open(kUpdate), At(1, 1), log.Close(kUpdate);
  log.Open(kSleep), At(20, 1), log.Close(kSleep);
  // A present outside any drawing (the window asked for its picture) leaves the drawing alone.
  log.Open(kUpdate), At(22, 3), log.Close(kUpdate);
  log.Open(kPresent), At(25, 4), log.Close(kPresent);
  log.Open(kSleep);
  EXPECT_EQ(out.text(),
            "stretch 1 at update 1: 1.00 ms (CPU 1.00); 1 updates 1.00 (1.00), 0 draws 0.00 (0.00), "
            "present 0.00 (0.00); 0 faults, 0 waits\n"
            "stretch 2 at update 2: 5.00 ms (CPU 3.00); 1 updates 2.00 (2.00), 0 draws 0.00 (0.00), "
            "present 3.00 (1.00); 0 faults, 0 waits\n");
}

TEST(StretchLog, FollowsTheEngineScopesOfTheInstallingThreadOnly) {
  const Nimb::ProfilerHooks* before = Nimb::gProfilerHooks.load();
  Printed out;
  At(0, 0);
  demo::StretchLog log(0.5, out.file(), &ReadNow);
  demo::StretchLog::Install(&log);
  std::thread([] { Nimb::ProfileScope sleep(kSleep); }).join();
  EXPECT_EQ(log.Stretches(), 0);
  At(3, 2);
  { Nimb::ProfileScope sleep(kSleep); }
  EXPECT_EQ(log.Stretches(), 1);
  demo::StretchLog::Install(nullptr);
  EXPECT_EQ(Nimb::gProfilerHooks.load(), nullptr);
  { Nimb::ProfileScope sleep(kSleep); }
  EXPECT_EQ(log.Stretches(), 1);
  Nimb::SetProfilerHooks(before);
  EXPECT_EQ(out.text(),
            "stretch 1 at update 0: 3.00 ms (CPU 2.00); 0 updates 0.00 (0.00), 0 draws 0.00 (0.00), "
            "present 0.00 (0.00); 0 faults, 0 waits\n");
}

}  // namespace
