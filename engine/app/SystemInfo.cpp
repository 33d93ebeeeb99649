#include "engine/app/SystemInfo.h"

#include "engine/base/MTRand.h"

namespace Nimb {

namespace {
std::string gAppDataFolder;
}  // namespace

bool CheckOSVersion() { return false; }

bool IsWindowsVistaOrLater() { return true; }

std::string GetAppDataFolder() { return gAppDataFolder; }

void SetCommonAppDataFolder(const std::string& path) {
  if (!IsWindowsVistaOrLater()) return;
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
  gAppDataFolder = folder;
}

void SeedRandom(uint32_t seed) { GlobalMTRand().SRand(seed); }

}  // namespace Nimb
