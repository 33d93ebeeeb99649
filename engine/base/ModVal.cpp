/*
 * Re-reads the sources of registered constants and stores the literals now written there. Sites
 * enter the registry under its lock, grouped by file; ReparseModVals has ReparseLocked walk those
 * files, ReparseFile scan each one outside strings and comments, and StoreLiteral try the three
 * parsers on the text after a site's '('. ModValClearSites advances a generation counter, by which
 * a site notices without locking that it must register again.
 */
#include "engine/base/ModVal.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <tuple>

#include "engine/base/FileAccess.h"
#include "engine/base/PathUtil.h"
#include "platform/Folders.h"
#include "platform/WinMessages.h"

namespace Nimb {
namespace {

struct FileEntry {
  bool used = false;
  // Sites in source order: by line, then by their order in the file.
  std::multimap<std::pair<int, int>, ModValSite*> sites;
};

struct Registry {
  std::mutex lock;  // sites may first be used on the loading thread
  std::map<std::string, FileEntry> files;
  std::string sourceRoot;
  // The newest source write time seen so far; 0 means that the next re-read takes the executable's
  // time as its start.
  int64_t lastChangeTime = 0;
  // Read on every use of a site, from any thread.
  std::atomic<int> generation{0};
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // sites outlive every other static
  return *registry;
}

std::string Format(const char* format, const std::string& path, int line) {
  char text[64];
  // Only the part after the path goes through the fixed buffer, so a long path is not cut. The
  // format must hold exactly one %d, for the line.
  std::snprintf(text, sizeof text, format, line);
  return "ERROR in " + path + text;
}

// Whether the '(' at position i of the line opens a site: 'M(' or 'M1(' .. 'M9(' after
// something that is no letter, not at the line's start.
bool OpensSite(const std::string& line, size_t i, char prev) {
  // Finds the index of the 'M'. In "x = M1(5)" the '(' is at 6 and prev is '1', so m is 4 and the
  // space at 3 lets it pass; in "RAM(5)" the 'A' before the 'M' rules it out.
  size_t m = std::string::npos;
  if (prev == 'M') m = i - 1;
  else if (prev >= '1' && prev <= '9' && i >= 2 && line[i - 2] == 'M') m = i - 2;
  return m != std::string::npos && m > 0 && !std::isalpha(static_cast<unsigned char>(line[m - 1]));
}

// Stores the literal the text after a site's '(' starts with; false when it is no string,
// integer or real.
bool StoreLiteral(const std::string& text, ModValRecord& r) {
  std::string s;
  int32_t n = 0;
  double d = 0;
  // The order matters: the integer parser wants ')' right after the digits, so "5)" stops there
  // while "1.5)" falls through to the real parser.
  if (ModValParseString(text, s)) {
    r.kind = ModValRecord::KIND_STRING;
  } else if (ModValParseInt(text, n)) {
    r.kind = ModValRecord::KIND_INT;
  } else if (ModValParseReal(text, d)) {
    r.kind = ModValRecord::KIND_REAL;
  } else {
    return false;
  }
  r.intValue = n;
  r.realValue = d;
  r.textValue = s;
  // Appending to a deque leaves its existing elements in place, so text pointers that ModValRead
  // returned earlier stay valid.
  if (r.kind == ModValRecord::KIND_STRING) r.texts.push_back(s);
  r.changed = 1;
  return true;
}

// The report's format for what a file left open at its end, or null when nothing.
const char* OpenAtTheEnd(bool inString, bool inLineComment, bool inBlockComment) {
  if (inString) return " on line %d: Error parsing quotes";
  if (inLineComment) return " on line %d: Error parsing c++ comment";
  if (inBlockComment) return " on line %d: Error parsing c comment";
  return nullptr;
}

// Reads one used file and stores the literals at its sites; false after reporting a problem.
bool ReparseFile(const std::string& path, const std::string& diskPath, FileEntry& entry,
                 const ModValReporter& report) {
  std::string data;
  if (!ReadFileToBuffer(diskPath, data)) {
    report("ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!", platform::MB_ICONERROR);
    return false;
  }
  // Moves forward only, in step with the lines, which works because the sites are sorted by line.
  // One pass over the file serves them all.
  auto cursor = entry.sites.begin();
  bool inString = false, inLineComment = false, inBlockComment = false;
  int lineNumber = 0;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber;
    // Tested after the '\r' is dropped, so a closing backslash is also seen in files with Windows
    // line ends. It carries a // comment or a string over to the next line.
    const bool continued = !line.empty() && line.back() == '\\';

    if (inLineComment) {
      inLineComment = continued;
      continue;
    }
    char prev = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (inString) {
        if (c == '"' && prev != '\\') inString = false;
        prev = c;
        continue;
      }
      if (inBlockComment) {
        if (c == '/' && prev == '*') {
          inBlockComment = false;
          prev = 0;  // the '/' closes, it opens nothing
        } else {
          prev = c;
        }
        continue;
      }
      if (c == '"') {
        inString = true;
      } else if (c == '/' && prev == '/') {
        inLineComment = continued;
        break;
      } else if (c == '*' && prev == '/') {
        inBlockComment = true;
        prev = 0;
        continue;
      } else if (c == '(' && OpensSite(line, i, prev)) {
        while (cursor != entry.sites.end() && cursor->first.first < lineNumber) ++cursor;
        // Sites left behind on earlier lines have been passed over by now. Each opening on this
        // line takes the next registered site of the line, in sequence order; openings beyond the
        // last one are ignored.
        if (cursor != entry.sites.end() && cursor->first.first == lineNumber) {
          ModValSite* site = cursor->second;
          ++cursor;
          // The parsers get the rest of this line only, so a literal has to start and end on the
          // line of its '('. A failure ends the scan, but values already stored for earlier sites
          // remain.
          if (!StoreLiteral(line.substr(i + 1), site->record)) {
            report(Format(" on line %d.  Parsing Error.", path, lineNumber), "MODVAL ERROR", platform::MB_ICONERROR);
            return false;
          }
        }
      }
      prev = c;
    }
    if (inString && !continued) {
      report(Format(" on line %d: Error parsing quotes", path, lineNumber), "MODVAL ERROR", platform::MB_ICONERROR);
      return false;
    }
  }
  if (const char* open = OpenAtTheEnd(inString, inLineComment, inBlockComment)) {
    report(Format(open, path, lineNumber), "MODVAL ERROR", platform::MB_ICONERROR);
    return false;
  }
  return true;
}

bool ReparseLocked(const ModValReporter& report);

}  // namespace

ModValSite::ModValSite(const char* theFile, int theSequence, int theLine)
    : file(theFile ? theFile : ""), sequence(theSequence), line(theLine) {
  ModValRegisterSite(this);
}

void ModValRegisterSite(ModValSite* site) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> hold(reg.lock);
  FileEntry& entry = reg.files[site->file];
  entry.used = true;
  entry.sites.emplace(std::make_pair(site->line, site->sequence), site);
  // Set under the lock that ModValClearSites also holds while it advances the counter, so the
  // number matches the registry the site was put in.
  site->generation = reg.generation.load();
}

void ModValClearSites() {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> hold(reg.lock);
  // Drops only the pointers. The sites keep their records, so a value stored earlier is still
  // answered after they register again.
  reg.files.clear();
  ++reg.generation;
  reg.lastChangeTime = 0;
}

// Relaxed order is enough: the number is only compared for a difference, and the registering that
// follows takes the lock.
int ModValGeneration() { return TheRegistry().generation.load(std::memory_order_relaxed); }

void ModValSetSourceRoot(const std::string& folder) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> hold(reg.lock);
  reg.sourceRoot = folder;
}

std::map<std::string, int32_t>& ModValNamedConstants() {
  static std::map<std::string, int32_t> names;
  return names;
}

bool ReparseModVals(const ModValReporter& report) {
  // The box is shown after the registry is let go: a box that keeps the program drawing may
  // meet a site used for the first time, which registers itself.
  std::vector<std::tuple<std::string, std::string, uint32_t>> boxes;
  const ModValReporter collect = [&boxes](const std::string& text, const std::string& caption, uint32_t flags) {
    boxes.emplace_back(text, caption, flags);
  };
  const bool changed = ReparseLocked(collect);
  for (const auto& box : boxes) report(std::get<0>(box), std::get<1>(box), std::get<2>(box));
  return changed;
}

namespace {

bool ReparseLocked(const ModValReporter& report) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> hold(reg.lock);
  // The first pass measures against the program file, so a source saved after the build already
  // counts as changed.
  if (reg.lastChangeTime == 0) reg.lastChangeTime = GetFileWriteTime(platform::ExecutablePath());
  bool changed = false;
  std::string parsed;
  for (auto& file : reg.files) {
    if (!file.second.used) continue;
    const std::string& path = file.first;
    const bool relative = !path.empty() && path[0] != '/' && !reg.sourceRoot.empty();
    // With the root "/src", "game/a.cpp" is read from "/src/game/a.cpp". Reports and the registry
    // keep the path as the site gave it.
    const std::string diskPath = relative ? reg.sourceRoot + "/" + path : path;
    const int64_t written = GetFileWriteTime(diskPath);
    if (written > reg.lastChangeTime) {
      reg.lastChangeTime = written;
      changed = true;
    }
    if (!parsed.empty()) parsed += "\r\n  ";
    parsed += path;
    // Runs for unchanged files too: write times decide only the result and the warning, not
    // whether literals are stored. The first file that fails ends the pass.
    if (!ReparseFile(path, diskPath, file.second, report)) return false;
  }
  if (changed) return true;
  report("WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? std::string("none") : parsed),
         "MODVAL WARNING!", platform::MB_ICONWARNING);
  return false;
}

}  // namespace

bool ModValParseString(const std::string& text, std::string& value) {
  value.clear();
  // Succeeds only at a closing quote. The four escapes below are decoded and any other is refused;
  // on failure value may hold the part read so far.
  if (text.empty() || text[0] != '"') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return true;  // what follows is not examined
    if (c == '\\') {
      if (++i >= text.size()) return false;
      switch (text[i]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: return false;
      }
    }
    value.push_back(c);
  }
  return false;
}

bool ModValParseInt(const std::string& text, int32_t& value) {
  value = 0;
  if (!text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
    size_t n = 0;
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_')) ++n;
    // A name is looked up whole, and what follows it is not checked, unlike the ')' required after
    // digits.
    auto found = ModValNamedConstants().find(text.substr(0, n));
    if (found == ModValNamedConstants().end()) return false;
    value = found->second;
    return true;
  }
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  uint32_t v = 0;  // wraps like the 32-bit value it becomes
  size_t digits = 0;
  // Looks for "0x" at the very start, so a minus sign rules out hexadecimal. "0x1F)" gives 1, then
  // 1 * 16 + 15 = 31; "0xFFFFFFFF)" becomes -1 in the cast below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (i = 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
      v = v * 16u + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
  } else {
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
      v = v * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (digits == 0 || i >= text.size() || text[i] != ')') return false;
  value = static_cast<int32_t>(negative ? 0u - v : v);
  return true;
}

bool ModValParseReal(const std::string& text, double& value) {
  value = 0;
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  double v = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) v = v * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    // For "-2.25f)" v goes from 2 to 2.2 to 2.25 and is negated at the end. Digits on both sides
    // of the point are counted together, so ".5)" and "5.)" pass while ".)" does not.
    double place = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
      v += (text[i] - '0') * place;
      place /= 10;
    }
  }
  if (digits == 0) return false;
  // i is at most the text's length, where compare sees an empty piece and simply fails to match.
  // Exponents and a capital 'F' are refused.
  if (text.compare(i, 1, ")") != 0 && text.compare(i, 2, "f)") != 0) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace Nimb
