#pragma once
// Folder and file-system calls the engine's path utilities need, in place of the
// system's find, delete and folder functions. Names may use "\" or "/" and any case
// (they are resolved as platform/FileLookup.h does).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CoreFiles.h"  // IsFolder, MakeFolder

namespace platform {

// The current working folder, whatever its length; empty only when the system cannot
// tell it (for example when the folder was removed).
std::string CurrentFolder();

struct FoundFile {
  std::string name;        // the entry's own name, without its folder
  bool isFolder = false;
  int64_t writeTime = 0;   // last modification, seconds since 1970-01-01 UTC
};

// The entries a path names. Without wildcards: the one file or folder, when it exists.
// With '*' or '?' in its last component: every entry of that folder whose name matches,
// ignoring case, "." and ".." included; "*.*" matches every name, with or without a dot.
// At most maxCount entries are returned.
std::vector<FoundFile> FindFiles(const std::string& pattern, size_t maxCount = SIZE_MAX);

// Removes a folder with everything in it. Symbolic links inside are removed as links and
// never followed, so nothing outside the folder is touched; a path that is itself a link
// is refused. Goes on past failures; true when everything, the folder included, is gone.
bool RemoveTree(const std::string& path);

}  // namespace platform
