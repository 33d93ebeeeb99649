#pragma once
// File times as the data formats store them: Windows FILETIME values, 100-nanosecond
// units since 1601-01-01 (UTC).
#include <cstdint>
#include <string>

namespace platform {

// The last-write time of a file on the disk, found the way the file layer finds names
// ("\" or "/", any case). False, and 0, when the file cannot be found.
bool FileWriteTime(const std::string& path, uint64_t& fileTime);

}  // namespace platform
