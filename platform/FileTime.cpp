#include "platform/FileTime.h"

#include <sys/stat.h>

#include "platform/FileLookup.h"

namespace platform {

bool FileWriteTime(const std::string& path, uint64_t& fileTime) {
  fileTime = 0;
  struct stat st;
  if (path.empty() || stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
  int64_t seconds = static_cast<int64_t>(st.st_mtim.tv_sec) + static_cast<int64_t>(kSecondsFrom1601To1970);
  if (seconds < 0) return false;
  fileTime = static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u;
  return true;
}

}  // namespace platform
