#pragma once
// The file system as the maker's runtime sees it: descriptors, folders and the system's
// error numbers. Every path goes through the file lookup, so "\" and "/" both separate and
// an existing file is found whatever its letter case.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

enum class FileAccess { Read, Write, ReadWrite };
enum class FileCreation {
  OpenExisting,  // fail when the file is missing
  OpenAlways,    // create when missing, keep the contents otherwise
  CreateAlways,  // create when missing, empty it otherwise
  CreateNew,     // create; fail when anything (a link too, never followed) is at the name
};

// A descriptor, or -1 with the error number left for LastError(). Never blocks on a FIFO;
// for reading, only a regular file opens.
int FileOpen(const std::string& path, FileAccess access, FileCreation creation);
// Every open of bytes from outside goes through one check: a descriptor for reading a regular
// file, or -1; a FIFO, a device or a folder at the name is refused (EINVAL, EISDIR) without
// blocking on it. FileOpen makes the same check whenever it opens for reading. The path is
// taken as it stands (already resolved).
int OpenRegularForReading(const std::string& resolvedPath);
// The same under a C stream; mode is a reading mode ("r", "rb").
FILE* OpenRegularStream(const std::string& resolvedPath, const char* mode);
bool FileClose(int fd);
// Bytes moved, or -1. A read returns fewer bytes only at the end of the file.
int64_t FileRead(int fd, void* data, size_t n);
int64_t FileWrite(int fd, const void* data, size_t n);
// whence: 0 begin, 1 current, 2 end. The new position, or -1.
int64_t FileSeek(int fd, int64_t offset, int whence);
// The size in bytes, or -1.
int64_t FileSize(int fd);
bool FileSync(int fd);

// The calling thread's last system error number, and its text.
int LastError();
void SetLastError(int code);
std::string ErrorMessage(int code);

bool FileExists(const std::string& path);  // anything at the path, folders too
bool IsFolder(const std::string& path);
bool DeleteFile(const std::string& path);
// Fails when something exists at the target, as a move that never replaces.
bool MoveFile(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
bool MakeFolder(const std::string& path);
bool RemoveFolder(const std::string& path);

struct FolderEntry {
  std::string name;
  bool folder = false;  // a symbolic link is never a folder here, so trees are not followed out
};
// The entries of a folder without "." and ".."; false when it cannot be listed.
bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries);

// The memory page size; 4096 when the system does not say.
size_t PageSize();

// $TMPDIR when set, else /tmp; ends with "/".
std::string TempFolder();

// Whether a debugger traces the process, and the text channel it reads (stderr here).
bool DebuggerAttached();
void DebuggerOutput(const std::string& text);

}  // namespace platform
