#include "engine/app/LeakTracker.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "engine/base/CritSect.h"
#include "engine/base/DebugOutput.h"
#include "engine/base/StringUtil.h"

namespace Nimb {

namespace {

struct AllocRecord {
  int32_t size = 0;
  char file[128] = {};
  int32_t line = 0;
};

// One table for the process, alive from static initialisation to exit. The report goes
// through narrow text only, so it needs nothing that might already be destroyed at exit.
class LeakTable {
 public:
  LeakTable() : mReady(true) {}
  ~LeakTable() {
    if (mReportAtExit) Dump();
    mReady = false;
  }

  void Add(uintptr_t address, int32_t size, const char* file, int32_t line) {
    if (!mReady) return;
    std::lock_guard<CritSect> guard(mLock);
    AllocRecord& r = mRecords[address];
    r.size = size;
    std::strncpy(r.file, file ? file : "", sizeof r.file - 1);
    r.file[sizeof r.file - 1] = '\0';
    r.line = line;
  }

  void Remove(uintptr_t address) {
    if (!mReady) return;
    std::lock_guard<CritSect> guard(mLock);
    mRecords.erase(address);
  }

  void SetReportAtExit(bool on) { mReportAtExit = on; }

  void Dump() {
    if (!mReady) return;
    std::lock_guard<CritSect> guard(mLock);
    FILE* out = std::fopen("mem_leaks.txt", "w");
    if (!out) return;

    std::time_t now = std::time(nullptr);
    std::string header = StrFormat("Memory Leak Report for %s\n", std::asctime(std::localtime(&now)));
    std::fputs(header.c_str(), out);
    OutputDebugText("\n");
    OutputDebugText(header);

    long long total = 0;
    for (const auto& entry : mRecords) {
      const AllocRecord& r = entry.second;
      std::string line = StrFormat("%s(%d) : Leak %d byte%s\n", r.file, r.line, r.size, r.size >= 2 ? "s" : "");
      OutputDebugText(line);
      std::fputs(line.c_str(), out);
      total += r.size;
    }

    std::string rule = "-----------------------------------------------------------\n";
    std::string sum = StrFormat("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024);
    std::fputs(rule.c_str(), out);
    OutputDebugText(rule);
    std::fputs(sum.c_str(), out);
    OutputDebugText(sum);
    std::fclose(out);
  }

 private:
  bool mReady = false;
  bool mReportAtExit = false;
  CritSect mLock;
  std::map<uintptr_t, AllocRecord> mRecords;
};

LeakTable gLeakTable;

}  // namespace

void AddTrack(uintptr_t address, int32_t size, const char* file, int32_t line) {
  gLeakTable.Add(address, size, file, line);
}
void RemoveTrack(uintptr_t address) { gLeakTable.Remove(address); }
void SetLeakReportAtExit(bool on) { gLeakTable.SetReportAtExit(on); }
void DumpUnfreed() { gLeakTable.Dump(); }

}  // namespace Nimb
