#include "platform/FileWrite.h"

#include <unistd.h>

#include "platform/FileLookup.h"

namespace platform {

FILE* OpenTempForWrite(const std::string& path, std::string* tempPath) {
  *tempPath = ResolvePath(path) + ".tmp";
  return std::fopen(tempPath->c_str(), "wb");
}

bool FinishTempWrite(FILE* file, const std::string& tempPath, const std::string& path, bool ok) {
  if (file) {
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
  }
  if (ok && std::rename(tempPath.c_str(), ResolvePath(path).c_str()) == 0) return true;
  std::remove(tempPath.c_str());
  return false;
}

}  // namespace platform
