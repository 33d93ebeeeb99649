#pragma once
// Per-user folders (XDG base directories) and the program's own folder.
#include <string>

namespace platform {

// $HOME when it is an absolute path, else the user's home from the password database; no
// trailing slash. Empty when neither is known (or the home is the root folder).
std::string HomeFolder();
// $XDG_DATA_HOME, else HomeFolder()/.local/share; no trailing slash. Empty when neither is known.
std::string DataHome();
// $XDG_CONFIG_HOME, else HomeFolder()/.config; no trailing slash. Empty when neither is known.
std::string ConfigHome();
// The folder holding the running executable (from /proc/self/exe), no trailing slash.
std::string ExecutableFolder();
// The running executable's full path.
std::string ExecutablePath();

// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace platform
