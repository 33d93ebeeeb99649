/*
 * Answers fixed questions about the platform, keeps the shared data folder in one process-wide
 * string, builds paths for files written for the user, and seeds the generator.
 */
#include "engine/app/SystemInfo.h"

#include <cstdio>

#include "engine/base/MTRand.h"

namespace Nimb {

namespace {
std::string gAppDataFolder;
}  // namespace

bool CheckOSVersion() { return false; }

bool IsWindowsVistaOrLater() { return true; }

std::string GetAppDataFolder() { return gAppDataFolder; }

std::string UserFilePath(const std::string& folder, const std::string& name, const char* what) {
  // Only a path rooted at '/' counts as known, so a relative folder is refused just like an empty
  // one.
  if (folder.empty() || folder[0] != '/') {
    std::fprintf(stderr, "[app] error: no user folder is known (HOME is unset?); %s not written\n", what);
    return std::string();
  }
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

void SetCommonAppDataFolder(const std::string& path) {
  if (!IsWindowsVistaOrLater()) return;
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
  gAppDataFolder = folder;
}

void SeedRandom(uint32_t seed) { GlobalMTRand().SRand(seed); }

}  // namespace Nimb
