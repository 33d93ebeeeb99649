#include "platform/FileLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

std::string ToSlashes(const std::string& path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A folder's listing with what identifies the folder's state when it was read.
struct KeptListing {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed = {};
  std::shared_ptr<const FolderNames> names;
};

std::string Lowered(const char* name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Listings are kept while the folder's modification time stays the same: every image is
// looked for under several extensions and with its alpha companions, and without the cache
// each missing name read its whole folder again (a dozen folder reads per picture loaded).
std::mutex gListingsLock;
std::unordered_map<std::string, KeptListing> gListings;

std::shared_ptr<const FolderNames> ReadListing(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return nullptr;
  auto listing = std::make_shared<FolderNames>();
  while (dirent* entry = readdir(dir)) {
    FolderNames::Entry e;
    e.name = entry->d_name;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // The type is not in the record (some file systems) or is a link's: ask the entry.
      struct stat st;
      e.folder = stat((folder + "/" + e.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    } else {
      e.folder = entry->d_type == DT_DIR;
    }
    listing->entries.emplace(Lowered(entry->d_name), std::move(e));
  }
  closedir(dir);
  return listing;
}

bool IsListingOf(const KeptListing& kept, const struct stat& st) {
  return kept.device == st.st_dev && kept.inode == st.st_ino && SameTime(kept.changed, st.st_mtim);
}

// The listing of an existing folder whose stat is known.
std::shared_ptr<const FolderNames> CachedListing(const std::string& folder, const struct stat& st) {
  const bool settled = std::time(nullptr) - st.st_mtim.tv_sec > 2;
  std::lock_guard<std::mutex> hold(gListingsLock);
  auto kept = gListings.find(folder);
  if (settled && kept != gListings.end() && IsListingOf(kept->second, st)) return kept->second.names;
  if (kept != gListings.end()) gListings.erase(kept);
  std::shared_ptr<const FolderNames> names = ReadListing(folder);
  if (names && settled) gListings[folder] = KeptListing{st.st_dev, st.st_ino, st.st_mtim, names};
  return names;
}

// Looks for an entry of folder whose name equals name without regard to ASCII case.
bool FindFolded(const std::string& folder_name, const std::string& name, std::string* found) {
  const std::string folder = folder_name.empty() ? "." : folder_name;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  std::shared_ptr<const FolderNames> listing = CachedListing(folder, st);
  const FolderNames::Entry* hit = listing ? listing->Find(name) : nullptr;
  if (!hit) return false;
  *found = hit->name;
  return true;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string slashed = ToSlashes(path);
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= slashed.size()) {
    size_t next = slashed.find('/', pos);
    if (next == std::string::npos) next = slashed.size();
    parts.push_back(slashed.substr(pos, next - pos));
    pos = next + 1;
  }

  std::string current;  // the resolved prefix, without trailing slash
  bool absolute = !slashed.empty() && slashed[0] == '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) {
      if (i == 0 && absolute) current = "";
      continue;
    }
    std::string candidate = (current.empty() && !absolute) ? part : current + "/" + part;
    if (part == "." || part == ".." || Exists(candidate)) {
      current = candidate;
      continue;
    }
    std::string folder = current.empty() ? (absolute ? "/" : ".") : current;
    std::string found;
    if (!FindFolded(folder, part, &found)) return slashed;
    current = (current.empty() && !absolute) ? found : current + "/" + found;
  }
  if (!slashed.empty() && slashed.back() == '/') current += "/";
  return current;
}

bool PathExists(const std::string& path) { return Exists(ResolvePath(path)); }

const FolderNames::Entry* FolderNames::Find(const std::string& name) const {
  auto hit = entries.find(Lowered(name.c_str()));
  return hit == entries.end() ? nullptr : &hit->second;
}

std::shared_ptr<const FolderNames> ListFolder(const std::string& folder) {
  std::string path = ToSlashes(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) path = ".";
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    path = ResolvePath(path);
    if (stat(path.c_str(), &st) != 0) return nullptr;
  }
  if (!S_ISDIR(st.st_mode)) return nullptr;
  return CachedListing(path, st);
}

}  // namespace platform
