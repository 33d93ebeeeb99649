#include "platform/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileLookup.h"

namespace platform {

FILE* OpenTempForWrite(const std::string& path, std::string* tempPath, FileWriteMode mode) {
  *tempPath = ResolvePath(path) + ".tmp";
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
  if (file) {
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
  } else {
    ok = false;
  }
  if (ok && std::rename(tempPath.c_str(), ResolvePath(path).c_str()) == 0) return true;
  std::remove(tempPath.c_str());
  return false;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, FileWriteMode mode) {
  std::string temp;
  FILE* file = OpenTempForWrite(path, &temp, mode);
  if (!file) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return FinishTempWrite(file, temp, path, ok);
}

}  // namespace platform
