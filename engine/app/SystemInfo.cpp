#include "engine/app/SystemInfo.h"

namespace Nimb {

namespace {
std::string gAppDataFolder;
}  // namespace

bool CheckOSVersion() { return false; }

bool IsWindowsVistaOrLater() { return true; }

std::string GetAppDataFolder() { return gAppDataFolder; }

void SetAppDataFolder(const std::string& path) {
  if (!IsWindowsVistaOrLater()) return;
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
  gAppDataFolder = folder;
}

}  // namespace Nimb
