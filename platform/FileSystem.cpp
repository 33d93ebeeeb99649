/*
 * Finds the working folder, lists what a path or wildcard pattern names, and deletes folder trees.
 * Names as the game writes them go through ResolvePath before the disk is asked, so separators and
 * letter case are settled there. FindFiles then either looks at one path or scans one folder,
 * while RemoveTree opens the top folder and lets RemoveContents work downward through open
 * descriptors instead of paths. Nothing is kept between calls.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileLookup.h"

namespace platform {

std::string CurrentFolder() {
  // getcwd with a buffer that grows until the path fits: long paths are not cut off.
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
    // Only ERANGE means the buffer was too small. It doubles from 256 bytes until a size of 16 MiB
    // (1 << 24) has failed too; any other error gives the empty string at once.
    if (errno != ERANGE || buffer.size() >= (size_t(1) << 24)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

FoundFile Describe(const std::string& name, const struct stat& st) {
  FoundFile f;
  f.name = name;
  f.isFolder = S_ISDIR(st.st_mode);
  f.writeTime = static_cast<int64_t>(st.st_mtime);
  return f;
}

}  // namespace

std::vector<FoundFile> FindFiles(const std::string& pattern, size_t maxCount) {
  std::vector<FoundFile> found;
  if (pattern.empty() || maxCount == 0) return found;
  std::string slashed = ToSlashes(pattern);
  size_t cut = slashed.rfind('/');
  std::string folder = cut == std::string::npos ? std::string() : slashed.substr(0, cut + 1);
  std::string last = cut == std::string::npos ? slashed : slashed.substr(cut + 1);

  if (!HasWildcard(last)) {
    std::string resolved = ResolvePath(slashed);
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0) return found;
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    size_t slash = resolved.rfind('/');
    std::string name = (slash == std::string::npos || resolved.size() == 1) ? resolved : resolved.substr(slash + 1);
    found.push_back(Describe(name, st));
    return found;
  }

  // The old "*.*" means every name, also those without a dot.
  if (last == "*.*") last = "*";
  std::string dirPath = folder.empty() ? "." : ResolvePath(folder);
  DIR* dir = opendir(dirPath.c_str());
  if (!dir) return found;
  int dirFd = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    // Without FNM_PERIOD a leading dot needs no literal match, so "*" also returns ".", ".." and
    // hidden names.
    if (fnmatch(last.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    struct stat st;
    // Links are described by their target. When that fails, as for a dangling link, the second
    // call describes the link itself; an entry that vanished since readdir fails both and is
    // skipped.
    if (fstatat(dirFd, entry->d_name, &st, 0) != 0 &&
        fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    found.push_back(Describe(entry->d_name, st));
    if (found.size() >= maxCount) break;
  }
  closedir(dir);
  return found;
}

namespace {

// Deletes everything inside the open folder dirFd. Entries are looked at without following
// links, and folders are opened with O_NOFOLLOW, so a link swapped in meanwhile is not
// entered either. Depth is bounded by the number of open descriptors, as the tree is.
bool RemoveContents(int dirFd) {
  // fdopendir takes over the descriptor it is given and closedir closes it, so the listing runs on
  // a duplicate and the caller's dirFd stays open for the calls below.
  int listFd = dup(dirFd);
  if (listFd < 0) return false;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return false;
  }
  bool ok = true;
  // The names are gathered before anything is deleted, since readdir makes no promise about
  // entries changed during a scan. Closing the listing first also means that a level holds one
  // descriptor, not two, while its sub-folders are emptied.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);

  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      int childFd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (childFd < 0) {
        ok = false;
        continue;
      }
      if (!RemoveContents(childFd)) ok = false;
      close(childFd);
      if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (unlinkat(dirFd, name.c_str(), 0) != 0) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  std::string resolved = ResolvePath(path);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  // The trailing slashes had to go first: with "link/" the system would follow the link in spite
  // of O_NOFOLLOW.
  int fd = open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = RemoveContents(fd);
  close(fd);
  if (rmdir(resolved.c_str()) != 0) ok = false;
  return ok;
}

}  // namespace platform
