#pragma once
// The files of one folder as the file layer finds them, taken once to answer many names: a
// picture is looked for under six extensions, with its link file and two alpha companions,
// and asking the disk for each of those names cost a dozen and more looks per picture. The
// index asks the archives' directory (held in memory) and one listing of the disk folder
// (kept by the platform while the folder is unchanged, so a file added later is seen by the
// next index made).
#include <memory>
#include <string>

namespace platform {
struct FolderNames;
}

namespace Nimb {

class PakInterfaceBase;

class FolderIndex {
 public:
  // The index of the folder a path lies in ("" or no separator: the working folder).
  static FolderIndex Of(const std::string& path);
  explicit FolderIndex(const std::string& folder);

  // Whether p_fexists would find the path, which lies in this folder.
  bool Has(const std::string& path) const;
  // Whether the disk folder holds a file (not a folder) whose name matches the wildcard
  // pattern's last component, as the disk find functions match it ("a.*" matches "a" too).
  bool HasOnDisk(const std::string& pattern) const;

 private:
  PakInterfaceBase* mLayer;
  std::shared_ptr<const platform::FolderNames> mDisk;
};

// The folder part of a path, without its last separator ("" when it has none).
std::string FolderOf(const std::string& path);

}  // namespace Nimb
