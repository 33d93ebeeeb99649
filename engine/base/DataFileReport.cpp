/*
 * Prints one warning per data file name to standard error and remembers the names in order.
 * Missing and damaged files share one record, so a file already named as missing is not named
 * again as damaged until TakeReportedDataFiles empties it. The same lock covers the lookup, the
 * list and the printing.
 */
#include "engine/base/DataFileReport.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Nimb {

namespace {

struct Reported {
  std::mutex lock;  // loading threads ask for pictures and sounds too
  std::set<std::string> files;
  std::vector<std::string> order;
};

// Built on first use, so a report made during static initialization finds it ready.
Reported& reported() {
  static Reported r;
  return r;
}

// A name from a damaged list may hold any byte: the terminal gets it printable.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      // Four characters and the terminator fill the array: byte 0x0A becomes \x0a.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

void Report(const std::string& file, const std::string& askedBy, const std::string& what) {
  Reported& r = reported();
  std::lock_guard<std::mutex> hold(r.lock);
  if (!r.files.insert(file).second) return;
  r.order.push_back(file);
  std::fprintf(stderr, "[data] warning: %s (asked for by %s) %s\n", Printable(file).c_str(), Printable(askedBy).c_str(),
               what.c_str());
}

}  // namespace

void ReportMissingDataFile(const std::string& file, const std::string& askedBy) {
  Report(file, askedBy, "is missing or cannot be read; going on without it");
}

void ReportDamagedDataFile(const std::string& file, const std::string& askedBy, const std::string& what) {
  Report(file, askedBy, "is damaged: " + what + "; only what reads whole is used");
}

std::vector<std::string> TakeReportedDataFiles() {
  Reported& r = reported();
  std::lock_guard<std::mutex> hold(r.lock);
  std::vector<std::string> taken;
  // The swap leaves order empty; files must be cleared with it, or those names would stay silent.
  taken.swap(r.order);
  r.files.clear();
  return taken;
}

}  // namespace Nimb
