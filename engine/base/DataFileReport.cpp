#include "engine/base/DataFileReport.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace Nimb {

namespace {

struct Reported {
  std::mutex lock;  // loading threads ask for pictures and sounds too
  std::set<std::string> files;
  std::vector<std::string> order;
};

Reported& reported() {
  static Reported r;
  return r;
}

}  // namespace

void ReportMissingDataFile(const std::string& file, const std::string& askedBy) {
  Reported& r = reported();
  std::lock_guard<std::mutex> hold(r.lock);
  if (!r.files.insert(file).second) return;
  r.order.push_back(file);
  std::fprintf(stderr, "[data] warning: %s (asked for by %s) is missing or cannot be read; going on without it\n",
               file.c_str(), askedBy.c_str());
}

std::vector<std::string> TakeReportedDataFiles() {
  Reported& r = reported();
  std::lock_guard<std::mutex> hold(r.lock);
  std::vector<std::string> taken;
  taken.swap(r.order);
  r.files.clear();
  return taken;
}

}  // namespace Nimb
