#pragma once
// File times as the data formats store them: Windows FILETIME values, 100-nanosecond
// units since 1601-01-01 (UTC).
#include <cstdint>
#include <string>

namespace platform {

// The last-write time of a file on the disk, found the way the file layer finds names
// ("\" or "/", any case). False, and 0, when the file cannot be found.
bool FileWriteTime(const std::string& path, uint64_t& fileTime);

// Calendar fields of a moment in the local time zone; month 1 to 12, day 1 to 31.
struct LocalTimeFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A file time in local calendar fields. False (fields untouched) for a value with the top
// bit set, or one the local calendar cannot express.
bool FileTimeToLocalFields(uint64_t fileTime, LocalTimeFields& fields);

}  // namespace platform
