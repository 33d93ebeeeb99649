/*
 * Lists a folder's entries that match a wildcard, without regard to case. FindOnDisk splits the
 * pattern into a folder and a last component, resolves the folder, and passes each name through
 * WildcardMatch before reading its details. Times are converted to FILETIME units on the way into
 * the result.
 */
#include "platform/DiskFind.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/FileLookup.h"

namespace platform {

namespace {

// Matches by recursion: a star tries the rest of the pattern at each remaining position of the
// name. With "a*c" and "abcbc" the first "c" fails because "bc" is left over, and the last one
// succeeds.
bool MatchFrom(const char* p, const char* n) {
  for (; *p; ++p) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      if (!p[1]) return true;
      for (const char* rest = n; *rest; ++rest)
        if (MatchFrom(p + 1, rest)) return true;
      return MatchFrom(p + 1, n + std::char_traits<char>::length(n));
    }
    if (!*n) return false;
    if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) !=
                         std::toupper(static_cast<unsigned char>(*n)))
      return false;
    ++n;
  }
  // The pattern is used up, so the name must be too: "ab" does not match "abc".
  return *n == 0;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (MatchFrom(pattern.c_str(), name.c_str())) return true;
  // A trailing ".*" also matches names that have no extension at all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

// The offset moves the epoch from 1970 back to 1601 before scaling to 100 ns units. One second and
// 250 ns give 116444736010000002; the last 50 ns are dropped.
uint64_t UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
  return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL +
         static_cast<uint64_t>(nanoseconds / 100);
}

std::vector<DiskFindEntry> FindOnDisk(const std::string& pattern) {
  std::string slashed = ToSlashes(pattern);
  size_t cut = slashed.rfind('/');
  std::string folder = cut == std::string::npos ? "." : slashed.substr(0, cut);
  if (folder.empty()) folder = "/";
  std::string filePattern = cut == std::string::npos ? slashed : slashed.substr(cut + 1);
  folder = ResolvePath(folder);

  std::vector<DiskFindEntry> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !WildcardMatch(filePattern, name)) continue;
    struct stat st;
    // stat follows symbolic links, so a dangling link, or a file removed since readdir, is left
    // out.
    if (stat((folder + "/" + name).c_str(), &st) != 0) continue;
    DiskFindEntry e;
    e.name = name;
    e.folder = S_ISDIR(st.st_mode);
    e.size = e.folder ? 0 : static_cast<uint64_t>(st.st_size);
    e.creationTime = UnixTimeToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    e.accessTime = UnixTimeToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    e.writeTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    found.push_back(std::move(e));
  }
  closedir(dir);
  // readdir promises no order. This comparison is by byte, so "Zoo" comes before "apple".
  std::sort(found.begin(), found.end(),
            [](const DiskFindEntry& a, const DiskFindEntry& b) { return a.name < b.name; });
  return found;
}

}  // namespace platform
