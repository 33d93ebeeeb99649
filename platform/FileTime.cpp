/*
 * Converts between the disk's Unix times and FILETIME values, and from those to local calendar
 * fields, by shifting between the 1601 and 1970 epochs.
 */
#include "platform/FileTime.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/FileLookup.h"

namespace platform {

namespace {
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
}

bool FileWriteTime(const std::string& path, uint64_t& fileTime) {
  fileTime = 0;
  struct stat st;
  if (path.empty() || stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int64_t seconds = static_cast<int64_t>(st.st_mtim.tv_sec) + static_cast<int64_t>(kSecondsFrom1601To1970);
  if (seconds < 0) return false;
  // Unix time 0 with 500 ns becomes 11644473600 * 10000000 + 5 = 116444736000000005; nanoseconds
  // below 100 are dropped.
  fileTime = static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u;
  return true;
}

bool FileTimeToLocalFields(uint64_t fileTime, LocalTimeFields& fields) {
  if ((fileTime >> 63) != 0) return false;
  // Both sides are signed so that moments before 1970 come out negative: file time 0 gives
  // -11644473600.
  const int64_t seconds = static_cast<int64_t>(fileTime / 10000000ull) - static_cast<int64_t>(kSecondsFrom1601To1970);
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  // The fields are written only after this succeeds, which keeps the caller's values on failure.
  if (localtime_r(&t, &local) == nullptr) return false;
  fields.year = local.tm_year + 1900;
  fields.month = local.tm_mon + 1;
  fields.day = local.tm_mday;
  fields.hour = local.tm_hour;
  fields.minute = local.tm_min;
  fields.second = local.tm_sec;
  return true;
}

}  // namespace platform
