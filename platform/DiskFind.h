#pragma once
// Listing the disk's files that match a wildcard pattern, as the system's find functions
// did: "*" any run of characters, "?" one character, letters compared without regard to
// case, and "*.*" matching names without a dot too. The folder part of the pattern may
// use "\" or "/" and any case. "." and ".." are not reported.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DiskFindEntry {
  std::string name;
  uint64_t size = 0;
  bool folder = false;
  // FILETIME values: 100 ns units since 1601-01-01.
  uint64_t creationTime = 0;
  uint64_t accessTime = 0;
  uint64_t writeTime = 0;
};

// True when name matches the file-name pattern under the rules above.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Every entry of the pattern's folder whose name matches its last component, sorted by
// name. Empty when the folder is missing or nothing matches.
std::vector<DiskFindEntry> FindOnDisk(const std::string& pattern);

// Seconds and nanoseconds since 1970 as a FILETIME.
uint64_t UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds);

}  // namespace platform
