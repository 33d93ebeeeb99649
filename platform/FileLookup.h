#pragma once
// Finding files named the way the game's data names them: "\" or "/" as separators, and
// any letter case. Linux file systems are case sensitive, so when the exact name is
// missing each path component is matched without regard to ASCII case.
#include <string>

namespace platform {

// "\" becomes "/"; runs of separators are kept as they are.
std::string ToSlashes(const std::string& path);

// The path of an existing file or folder for the given name: the exact name when it
// exists, else the first case-insensitive match component by component. When nothing
// matches, the slash-converted name is returned unchanged (so that creating a new file
// uses the name as given).
std::string ResolvePath(const std::string& path);

// True when the resolved path names an existing file or folder.
bool PathExists(const std::string& path);

}  // namespace platform
