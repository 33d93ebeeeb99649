/*
 * Records allocations by address and reports those never removed. AddTrack and RemoveTrack keep
 * one table for the process under a lock; the report goes to the debug output and to a file,
 * either on DumpUnfreed or from the table's destructor when that was switched on.
 */
#include "engine/app/LeakTracker.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "engine/app/SystemInfo.h"
#include "engine/base/CritSect.h"
#include "engine/base/DebugOutput.h"
#include "engine/base/StringUtil.h"
#include "platform/FileWrite.h"

namespace Nimb {

namespace {

// The file name is copied, so a record does not depend on the caller's string staying alive.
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
    // The report must come before mReady is cleared, since Dump does nothing without it.
    if (mReportAtExit) Dump();
    mReady = false;
  }

  void Add(uintptr_t address, int32_t size, const char* file, int32_t line) {
    // Static storage starts as zero, so mReady is false until the constructor has run, and calls
    // from earlier static initialisers are dropped instead of reaching an unbuilt map.
    if (!mReady) return;
    std::lock_guard<CritSect> guard(mLock);
    // An address recorded before has its old record overwritten.
    AllocRecord& r = mRecords[address];
    r.size = size;
    std::strncpy(r.file, file ? file : "", sizeof r.file - 1);
    // strncpy adds no terminator when the name fills the buffer; names are cut at 127 characters.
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
    const std::string path = UserFilePath(GetAppDataFolder(), "mem_leaks.txt", "the leak report");
    std::string out;

    std::time_t now = std::time(nullptr);
    // asctime ends with its own newline, so a blank line follows the heading.
    std::string header = StrFormat("Memory Leak Report for %s\n", std::asctime(std::localtime(&now)));
    out += header;
    OutputDebugText("\n");
    OutputDebugText(header);

    long long total = 0;
    for (const auto& entry : mRecords) {
      const AllocRecord& r = entry.second;
      std::string line = StrFormat("%s(%d) : Leak %d byte%s\n", r.file, r.line, r.size, r.size >= 2 ? "s" : "");
      OutputDebugText(line);
      out += line;
      total += r.size;
    }

    std::string rule = "-----------------------------------------------------------\n";
    // Kilobytes are rounded down: 1536 bytes show as 1KB.
    std::string sum = StrFormat("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024);
    out += rule;
    OutputDebugText(rule);
    out += sum;
    OutputDebugText(sum);
    // The report still reaches the debug output when there is no folder to keep it in.
    if (!path.empty()) platform::WriteFileReplacing(path, out.data(), out.size());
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
