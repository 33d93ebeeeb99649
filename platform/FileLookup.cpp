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

// A folder's names by their lower-case form, each the first entry of that form in the
// folder's reading order, with what identifies the folder's state when it was read.
struct FoldedListing {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed = {};
  std::unordered_map<std::string, std::string> names;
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
// A folder changed within the last two seconds is read afresh each time, since a change
// made within the file system's clock tick would leave its time as it was.
std::mutex gListingsLock;
std::unordered_map<std::string, FoldedListing> gListings;

bool ReadListing(const std::string& folder, FoldedListing* listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) listing->names.emplace(Lowered(entry->d_name), entry->d_name);
  closedir(dir);
  return true;
}

bool IsListingOf(const FoldedListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino && SameTime(listing.changed, st.st_mtim);
}

// Looks for an entry of folder whose name equals name without regard to ASCII case.
bool FindFolded(const std::string& folder_name, const std::string& name, std::string* found) {
  const std::string folder = folder_name.empty() ? "." : folder_name;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  const bool settled = std::time(nullptr) - st.st_mtim.tv_sec > 2;
  std::lock_guard<std::mutex> hold(gListingsLock);
  auto kept = gListings.find(folder);
  FoldedListing fresh;
  const FoldedListing* listing = nullptr;
  if (settled && kept != gListings.end() && IsListingOf(kept->second, st)) {
    listing = &kept->second;
  } else {
    if (kept != gListings.end()) gListings.erase(kept);
    fresh.device = st.st_dev;
    fresh.inode = st.st_ino;
    fresh.changed = st.st_mtim;
    if (!ReadListing(folder, &fresh)) return false;
    listing = settled ? &gListings.emplace(folder, std::move(fresh)).first->second : &fresh;
  }
  auto hit = listing->names.find(Lowered(name.c_str()));
  if (hit == listing->names.end()) return false;
  *found = hit->second;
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

}  // namespace platform
