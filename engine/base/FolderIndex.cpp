/*
 * Answers which names exist in one folder from a disk listing taken in the constructor, plus the
 * pak layer's own lookup when that layer exists. Later disk queries compare only a path's last
 * component with the listing.
 */
#include "engine/base/FolderIndex.h"

#include "engine/base/PakInterfaceBase.h"
#include "platform/DiskFind.h"
#include "platform/FileLookup.h"

namespace Nimb {

namespace {

std::string NameOf(const std::string& path) {
  size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t sep = path.find_last_of("/\\");
  if (sep == std::string::npos) return std::string();
  return path.substr(0, sep == 0 ? 1 : sep);  // "/name" lies in "/"
}

FolderIndex FolderIndex::Of(const std::string& path) { return FolderIndex(FolderOf(path)); }

FolderIndex::FolderIndex(const std::string& folder) : mLayer(GetPakPtr()) {
  mDisk = mLayer ? mLayer->ListDiskFolder(folder) : platform::ListFolder(folder);
}

bool FolderIndex::Has(const std::string& path) const {
  // The layer gets the whole path but the listing only the name, so a path from another folder
  // could match wrongly.
  if (mLayer && mLayer->IsInPak(path)) return true;
  return mDisk && mDisk->Find(NameOf(path));
}

bool FolderIndex::HasOnDisk(const std::string& pattern) const {
  if (!mDisk) return false;
  const std::string name = NameOf(pattern);
  // A plain name needs one lookup; only a wildcard walks the entries.
  if (name.find_first_of("*?") == std::string::npos) {
    const platform::FolderNames::Entry* entry = mDisk->Find(name);
    return entry && !entry->folder;
  }
  for (const auto& entry : mDisk->entries) {
    if (!entry.second.folder && platform::WildcardMatch(name, entry.second.name)) return true;
  }
  return false;
}

}  // namespace Nimb
