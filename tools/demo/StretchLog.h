#pragma once
// Which frames run long, and where their time goes: the main loop's stretches of work between
// two of its waits, each one longer than a threshold printed with its split into updates,
// drawing and the present, in wall and thread processor time, with the minor page faults and
// the waits (voluntary context switches) inside it. A stretch whose present took far more
// wall time than processor time waited for someone else (the X server); updates are counted
// from the start, so that the same frame is found again in another run of a replay.
//
// It listens to the engine's named scopes, so it takes the place of the maker's profiler for
// the run. Only the thread that installs it is followed.
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/base/ProfileScope.h"
#include "platform/Time.h"

namespace demo {

class StretchLog {
 public:
  // The readings a stretch is split with; the real ones are the thread's.
  struct Readings {
    double wallMs = 0;
    double cpuMs = 0;
    long minorFaults = 0;
    long waits = 0;
  };
  using Reader = Readings (*)();

  StretchLog(double thresholdMs, std::FILE* out, Reader read = &ThreadReadings)
      : mThresholdMs(thresholdMs), mOut(out), mRead(read), mStretchStart(read()) {}

  static Readings ThreadReadings() {
    const platform::ThreadEvents events = platform::ThreadEventCounts();
    return {double(platform::NanoCounter()) / 1e6, platform::ThreadCpuMs(), events.minorFaults, events.waits};
  }

  // Routes the engine's scopes of this thread to the log (null gives them back to no one).
  static void Install(StretchLog* log) {
    Active() = log;
    if (log) log->mThread = std::this_thread::get_id();
    static const Nimb::ProfilerHooks hooks{&OpenHook, &CloseHook};
    Nimb::SetProfilerHooks(log ? &hooks : nullptr);
  }

  void Open(const char* name) {
    const Part part = PartNamed(name);
    if (part == Part::wait) EndStretch();
    if (part == Part::drawing) mDrawing = true;
    if (part != Part::none) mOpened[int(part)] = mRead();
  }

  void Close(const char* name) {
    const Part part = PartNamed(name);
    if (part == Part::none) return;
    const Readings now = mRead();
    if (part == Part::wait) {
      mStretchStart = now;
      return;
    }
    const double wall = now.wallMs - mOpened[int(part)].wallMs, cpu = now.cpuMs - mOpened[int(part)].cpuMs;
    Split& split = mSplit[int(part)];
    split.wallMs += wall;
    split.cpuMs += cpu;
    ++split.count;
    if (part == Part::update) ++mUpdates;
    if (part == Part::drawing) mDrawing = false;
    if (part == Part::present && mDrawing) {
      // The drawing's own share leaves out the present it made.
      mSplit[int(Part::drawing)].wallMs -= wall;
      mSplit[int(Part::drawing)].cpuMs -= cpu;
    }
  }

  int Stretches() const { return mStretches; }

 private:
  // The scopes a stretch is split by; a present made while drawing is taken out of the drawing.
  enum class Part { update, drawing, present, wait, none };
  struct Split {
    double wallMs = 0;
    double cpuMs = 0;
    int count = 0;
  };

  static Part PartNamed(const char* name) {
    if (std::strcmp(name, "UpdateFrames()") == 0) return Part::update;
    if (std::strcmp(name, "NimbAppBase::DrawDirtyStuff") == 0) return Part::drawing;
    if (std::strcmp(name, "NimbAppBase::Redraw") == 0) return Part::present;
    if (std::strcmp(name, "NimbAppBase::Process.Sleep") == 0) return Part::wait;
    if (std::strcmp(name, "NimbAppBase::UpdateAppStep.Sleep") == 0) return Part::wait;
    return Part::none;
  }

  void EndStretch() {
    const Readings now = mRead();
    const double wall = now.wallMs - mStretchStart.wallMs;
    ++mStretches;
    if (wall > mThresholdMs) {
      const Split& u = mSplit[int(Part::update)];
      const Split& d = mSplit[int(Part::drawing)];
      const Split& p = mSplit[int(Part::present)];
      std::fprintf(mOut,
                   "stretch %d at update %d: %.2f ms (CPU %.2f); %d updates %.2f (%.2f), %d draws %.2f (%.2f), "
                   "present %.2f (%.2f); %ld faults, %ld waits\n",
                   mStretches, mUpdates, wall, now.cpuMs - mStretchStart.cpuMs, u.count, u.wallMs, u.cpuMs, d.count,
                   d.wallMs, d.cpuMs, p.wallMs, p.cpuMs,
                   now.minorFaults - mStretchStart.minorFaults, now.waits - mStretchStart.waits);
    }
    for (Split& split : mSplit) split = Split{};
  }

  static StretchLog*& Active() {
    static StretchLog* active = nullptr;
    return active;
  }
  static StretchLog* ForThisThread() {
    StretchLog* log = Active();
    return log && log->mThread == std::this_thread::get_id() ? log : nullptr;
  }
  // The scope's storage keeps its name for the close.
  static void OpenHook(void* storage, const char* name) {
    std::memcpy(storage, &name, sizeof name);
    if (StretchLog* log = ForThisThread()) log->Open(name);
  }
  static void CloseHook(void* storage) {
    const char* name = nullptr;
    std::memcpy(&name, storage, sizeof name);
    if (StretchLog* log = ForThisThread()) log->Close(name);
  }

  double mThresholdMs;
  std::FILE* mOut;
  Reader mRead;
  std::thread::id mThread;
  Readings mStretchStart;
  Readings mOpened[4];
  Split mSplit[4];
  bool mDrawing = false;
  int mStretches = 0;
  int mUpdates = 0;
};

}  // namespace demo
