#include "platform/FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Crc32.h"
#include "platform/FileLookup.h"

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the file (to the disk with DiskWait::Now) and closes it; false when any of it
// failed or ok is false.
bool CloseSynced(FILE* file, bool ok, DiskWait sync = DiskWait::Now) {
  if (!file) return false;
  ok = std::fflush(file) == 0 && ok;
  if (sync == DiskWait::Now) ok = fsync(fileno(file)) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

// A rename is only lasting once the folder that holds the new name is on the disk too.
void SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// "<name>.tmp" of the shared mode, or "<name>.tmp<pid>" of a process that is gone.
bool IsLeftTemporary(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return false;
  const std::string digits = name.substr(at + 4);
  if (digits.empty()) return true;
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const long pid = std::strtol(digits.c_str(), nullptr, 10);
  if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

int RemoveLeftTemporariesIn(int dirFd, int depth) {
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // A folder with a journal holds a group of writes that was stopped between putting its files
  // in place: their temporary files are the new contents, which the journal's owner puts in
  // place when it next opens the folder.
  for (const std::string& name : names) {
    if (EndsWith(name, kWriteJournalSuffix)) {
      closedir(dir);
      return 0;
    }
  }
  int removed = 0;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth <= 0) continue;
      const int sub = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) removed += RemoveLeftTemporariesIn(sub, depth - 1);
    } else if (S_ISREG(st.st_mode) && IsLeftTemporary(name) && unlinkat(dirfd(dir), name.c_str(), 0) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

}  // namespace

int RemoveLeftTemporaries(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  // The player's folders nest a few levels (profiles, a profile, its saved games, a mode).
  constexpr int kMaxDepth = 8;
  return RemoveLeftTemporariesIn(fd, kMaxDepth);
}

std::string WriteTargetPath(const std::string& path) {
  std::string target = ResolvePath(path);
  // Follows a chain of links to the file they name; a user who links a file elsewhere
  // wants it written there, not the link replaced by a plain file.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) break;
    link.resize(static_cast<size_t>(n));
    target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
  }
  return target;
}

std::string TempPathFor(const std::string& path) { return WriteTargetPath(path) + ".tmp"; }

bool PutTempInPlace(const std::string& tempPath, const std::string& path, DiskWait sync) {
  const std::string target = WriteTargetPath(path);
  if (std::rename(tempPath.c_str(), target.c_str()) == 0) {
    if (sync == DiskWait::Now) SyncFolder(target);
    return true;
  }
  std::remove(tempPath.c_str());
  return false;
}

FILE* OpenTempForWrite(const std::string& path, std::string* tempPath, FileWriteMode mode) {
  *tempPath = TempPathFor(path);
  if (mode == FileWriteMode::Shared) return std::fopen(tempPath->c_str(), "wb");
  *tempPath += std::to_string(static_cast<long>(getpid()));
  const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(tempPath->c_str());
  }
  return file;
}

bool FinishTempWrite(FILE* file, const std::string& tempPath, const std::string& path, bool ok) {
  if (CloseSynced(file, ok)) return PutTempInPlace(tempPath, path);
  std::remove(tempPath.c_str());
  return false;
}

bool WriteTempFile(const std::string& path, const void* data, size_t size, DiskWait sync) {
  std::string temp;
  FILE* file = OpenTempForWrite(path, &temp);
  if (!file) return false;
  if (CloseSynced(file, size == 0 || std::fwrite(data, 1, size, file) == size, sync)) return true;
  std::remove(temp.c_str());
  return false;
}

bool SyncFile(const std::string& path, bool withFolder) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  if (synced && withFolder) SyncFolder(path);
  return synced;
}

bool FileHolds(const std::string& path, uint64_t size, uint32_t crc) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string bytes;
  char chunk[1 << 14];
  size_t got = 0;
  while (bytes.size() <= size && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes.size() == size && Crc32(bytes.data(), bytes.size()) == crc;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, FileWriteMode mode) {
  std::string temp;
  FILE* file = OpenTempForWrite(path, &temp, mode);
  if (!file) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return FinishTempWrite(file, temp, path, ok);
}

std::string SetFileAside(const std::string& path) {
  constexpr int kMaxCopies = 1000;
  for (int i = 1; i <= kMaxCopies; ++i) {
    std::string aside = path + ".bad" + (i == 1 ? std::string() : std::to_string(i));
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

}  // namespace platform
