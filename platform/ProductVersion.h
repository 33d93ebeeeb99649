#pragma once
// The product version, compiled into the program by the build, answered where the original
// read a program file's version resource.
#include <string>

namespace platform {

std::string ProductVersion();

// The product version of a program file: ours for the running program, empty for any other
// file (none of them carries a version we could read).
std::string FileProductVersion(const std::string& path);

}  // namespace platform
