/*
 * Wraps the POSIX file calls, resolving paths to the names on disk before use, except in the two
 * OpenRegular functions. Those two and FileOpen end in OpenChecked, which decides what kind of
 * file may be used; CopyFile reads and writes through FileRead and FileWrite, and MoveFile falls
 * back on it. A failed system call's reason travels in errno, so cleanup code restores it after
 * close, and a caller must read LastError before another call changes it.
 */
#include "platform/CoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/FileLookup.h"

namespace platform {

namespace {

// A name to create: an existing entry is found whatever its case, and so is the folder
// that a new entry goes into.
std::string ResolveForCreate(const std::string& path) {
  std::string resolved = ResolvePath(path);
  struct stat st;
  // lstat sees a link itself, so a dangling link also counts as an existing name.
  if (lstat(resolved.c_str(), &st) == 0) return resolved;
  size_t slash = resolved.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return resolved;
  // Only the folder is looked up again; the new name keeps its spelling. With a folder "save" on
  // disk, "Save/New.dat" becomes "save/New.dat".
  return ResolvePath(resolved.substr(0, slash)) + resolved.substr(slash);
}

// Opens without blocking, so that a FIFO or a device under the name cannot hold the caller,
// then refuses a folder always and, for reading, anything that is not a regular file. The
// descriptor goes back to blocking use.
int OpenChecked(const std::string& name, int flags, bool regularOnly) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  int refused = 0;
  if (fstat(fd, &st) != 0) refused = errno;
  else if (S_ISDIR(st.st_mode)) refused = EISDIR;
  else if (regularOnly && !S_ISREG(st.st_mode)) refused = EINVAL;
  // A file already refused gets -1 here; the next line then skips its fcntl and keeps the first
  // reason.
  int fileFlags = refused ? -1 : fcntl(fd, F_GETFL);
  if (!refused && (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0)) refused = errno;
  if (refused) {
    ::close(fd);
    errno = refused;
    return -1;
  }
  return fd;
}

}  // namespace

int FileOpen(const std::string& path, FileAccess access, FileCreation creation) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  if (creation != FileCreation::OpenExisting) flags |= O_CREAT;
  if (creation == FileCreation::CreateAlways) flags |= O_TRUNC;
  // O_EXCL makes the check and the creation one step, so two processes cannot both create the
  // name.
  if (creation == FileCreation::CreateNew) flags |= O_EXCL | O_NOFOLLOW;
  std::string name = creation == FileCreation::OpenExisting ? ResolvePath(path) : ResolveForCreate(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Read-write opens need a regular file as well; only write-only ones may reach a FIFO or a
  // device. A FIFO without a reader then fails with ENXIO instead of waiting.
  return OpenChecked(name, flags, access != FileAccess::Write);
}

int OpenRegularForReading(const std::string& resolvedPath) {
  return OpenChecked(resolvedPath, O_RDONLY | O_CLOEXEC, true);
}

FILE* OpenRegularStream(const std::string& resolvedPath, const char* mode) {
  int fd = OpenRegularForReading(resolvedPath);
  if (fd < 0) return nullptr;
  // The stream owns the descriptor once fdopen succeeds, and fclose closes it; on failure it is
  // still held here and must be closed.
  FILE* f = ::fdopen(fd, mode);
  if (!f) {
    int code = errno;
    ::close(fd);
    errno = code;
  }
  return f;
}

bool FileClose(int fd) { return fd >= 0 && ::close(fd) == 0; }

int64_t FileRead(int fd, void* data, size_t n) {
  size_t done = 0;
  char* out = static_cast<char*>(data);
  // read may hand back less than asked, so it is repeated until n bytes are in or it returns 0 at
  // the end. An error after some bytes still gives -1, with the position already moved.
  while (done < n) {
    ssize_t got = ::read(fd, out + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

// One write, which may take fewer bytes than n: a caller that needs them all must loop, as
// CopyFile does.
int64_t FileWrite(int fd, const void* data, size_t n) {
  ssize_t put;
  do {
    put = ::write(fd, data, n);
  } while (put < 0 && errno == EINTR);
  return put;
}

int64_t FileSeek(int fd, int64_t offset, int whence) {
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
  if (w < 0) {
    errno = EINVAL;
    return -1;
  }
  off_t pos = ::lseek(fd, static_cast<off_t>(offset), w);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t FileSize(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool FileSync(int fd) { return ::fsync(fd) == 0; }

int LastError() { return errno; }
void SetLastError(int code) { errno = code; }

std::string ErrorMessage(int code) {
  char buf[256];
  // The GNU form returns the text, which may or may not be the buffer.
  const char* text = strerror_r(code, buf, sizeof buf);
  return text ? std::string(text) : std::string();
}

// stat follows links, so a link whose target is gone does not exist here, though DeleteFile can
// still remove it.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  std::string name = ResolvePath(path);
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return ::unlink(name.c_str()) == 0;
}

bool MoveFile(const std::string& from, const std::string& to) {
  std::string source = ResolvePath(from);
  std::string target = ResolveForCreate(to);
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  if (::rename(source.c_str(), target.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  // Another file system: copy, then remove the original.
  if (!CopyFile(source, target, true)) return false;
  // Reached only with a complete copy. If the original cannot be removed, the result is false and
  // both files remain.
  return ::unlink(source.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  // The source opens first, so a missing one leaves no empty target behind.
  int in = FileOpen(from, FileAccess::Read, FileCreation::OpenExisting);
  if (in < 0) return false;
  std::string target = ResolveForCreate(to);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  int out = ::open(target.c_str(), flags, 0666);
  if (out < 0) {
    int saved = errno;
    ::close(in);
    errno = saved;
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    int64_t got = FileRead(in, buf, sizeof buf);
    if (got < 0) { ok = false; break; }
    if (got == 0) break;
    int64_t done = 0;
    while (done < got) {
      int64_t put = FileWrite(out, buf + done, static_cast<size_t>(got - done));
      if (put <= 0) { ok = false; break; }
      done += put;
    }
    if (!ok) break;
  }
  int saved = errno;
  ::close(in);
  // Some file systems report a delayed write error only at close, so a failed close fails the
  // copy.
  if (::close(out) != 0) ok = false;
  if (!ok) errno = saved;
  return ok;
}

bool MakeFolder(const std::string& path) { return ::mkdir(ResolveForCreate(path).c_str(), 0777) == 0; }

bool RemoveFolder(const std::string& path) { return ::rmdir(ResolvePath(path).c_str()) == 0; }

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  std::string folder = ResolvePath(path);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  // Emptied only after the folder opened, so a failed open leaves the caller's list as it was.
  entries->clear();
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    FolderEntry entry;
    entry.name = e->d_name;
    struct stat st;
    std::string full = folder + "/" + entry.name;
    entry.folder = lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(entry);
  }
  closedir(dir);
  return true;
}

size_t PageSize() {
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is ignored. "/var/tmp" gives "/var/tmp/".
  std::string folder = (t && t[0] == '/') ? std::string(t) : std::string("/tmp");
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel writes the tracer's process id here, 0 when there is none; atoi skips the tab
    // before it. Without /proc the result is false.
    if (line.compare(0, 10, "TracerPid:") == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}

void DebuggerOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
