#include "engine/app/PerfTimer.h"

#include <cstdio>

#include "platform/Time.h"

namespace Nimb {

namespace {

// The profile belongs to the main thread (developer keys).
bool gPerfRunning = false;
int64_t gPerfStart = 0;
int64_t gPerfOverhead = 0;
double gPerfTotalMs = 0.0;
int64_t gCyclesPerSecond = 0;

// Counter readings as signed values so that differences of two readings stay signed.
int64_t ReadCounter() { return static_cast<int64_t>(platform::NanoCounter()); }

// Counts cycles during 10 ms of the performance counter. Both are the same monotonic
// clock here, so the figure comes out close to the counter frequency.
int64_t CalibrateCyclesPerSecond() {
  const int64_t frequency = static_cast<int64_t>(platform::kNanoCounterFrequency);
  if (frequency <= 0) return 0;
  const int64_t target = ReadCounter() + frequency / 100;
  const int64_t c0 = ReadCounter();
  while (ReadCounter() < target) {
  }
  const int64_t c1 = ReadCounter();
  return (c1 - c0) * 100;
}

}  // namespace

void PerfTimer::Start() {
  mRunning = true;
  mStart = ReadCounter();
}

void PerfTimer::Stop() {
  if (!mRunning) return;
  CalcDuration();
  mRunning = false;
}

double PerfTimer::GetDuration() {
  if (mRunning) CalcDuration();
  return mDuration;
}

void PerfTimer::CalcDuration() {
  const int64_t now = ReadCounter();
  const int64_t frequency = static_cast<int64_t>(platform::kNanoCounterFrequency);
  mDuration = static_cast<double>((now - mStart) * 1000) / static_cast<double>(frequency);
}

void BeginPerf(bool /*unused*/) {
  gPerfOverhead = 0;
  gPerfRunning = true;
  gPerfStart = ReadCounter();
}

void EndPerf() {
  const int64_t end = ReadCounter();
  const int64_t first = ReadCounter();
  const int64_t second = ReadCounter();
  gPerfOverhead += second - first;
  gPerfRunning = false;
  gPerfTotalMs = static_cast<double>((end - gPerfStart - gPerfOverhead) * 1000) /
                 static_cast<double>(GetCyclesPerSecond());
}

bool IsPerfRunning() { return gPerfRunning; }

std::string GetPerfResults() {
  char text[64];
  std::snprintf(text, sizeof text, "Total Time: %.2f\n", gPerfTotalMs);
  return text;
}

int64_t GetCyclesPerSecond() {
  if (gCyclesPerSecond <= 0) {
    gCyclesPerSecond = CalibrateCyclesPerSecond();
    if (gCyclesPerSecond <= 0) gCyclesPerSecond = 1;
  }
  return gCyclesPerSecond;
}

}  // namespace Nimb
