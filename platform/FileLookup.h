#pragma once
// Finding files named the way the game's data names them: "\" or "/" as separators, and
// any letter case. Linux file systems are case sensitive, so when the exact name is
// missing each path component is matched without regard to ASCII case.
#include <memory>
#include <string>
#include <unordered_map>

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

// The entries of one folder, to answer many names with one look at the disk.
struct FolderNames {
  struct Entry {
    std::string name;  // as on the disk
    bool folder = false;
  };
  // By the entry's lower-case form: the first entry of that form in the folder's reading order.
  std::unordered_map<std::string, Entry> entries;

  // The entry of that name in any ASCII case, or null.
  const Entry* Find(const std::string& name) const;
};

// The folder's entries ("\" or "/", any case; "" is the working folder), or null when there is
// no such folder. A listing is read once and kept while the folder's modification time stays
// the same, so a call costs one stat of the folder however many names are then asked; a
// folder changed within the last two seconds is read afresh, since a change made within the
// file system's clock tick would leave its time as it was.
std::shared_ptr<const FolderNames> ListFolder(const std::string& folder);

}  // namespace platform
