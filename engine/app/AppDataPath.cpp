/*
 * Joins the user's data folder and the game's sub-folder, and keeps the first complete result for
 * the rest of the run. Naming another sub-folder after that changes nothing until
 * ResetAppDataPath().
 */
#include "engine/app/AppDataPath.h"

#include "platform/FileLookup.h"
#include "platform/Folders.h"

namespace Nimb {

namespace {

std::string gAppDataFolderName;
std::string gAppDataPath;
bool gApplicationPresent = false;

}  // namespace

void SetAppDataFolderName(const std::string& name) { gAppDataFolderName = name; }

void SetAppDataFolder(const std::string& name) { SetAppDataFolderName(name); }

void SetAppDataApplicationPresent(bool present) { gApplicationPresent = present; }

void ResetAppDataPath() {
  gAppDataFolderName.clear();
  gAppDataPath.clear();
  gApplicationPresent = false;
}

std::string GetAppDataPath() {
  // Checked first, so a path once found stays available after the application object is gone.
  if (!gAppDataPath.empty()) return gAppDataPath;
  if (!gApplicationPresent) return gAppDataPath;
  const std::string userFolder = platform::DataHome();
  // Only the user's data folder is made here, not the game's sub-folder.
  if (userFolder.empty() || !platform::MakeFolders(userFolder)) return gAppDataPath;
  if (gAppDataFolderName.empty()) return gAppDataPath;
  gAppDataPath = userFolder + platform::ToSlashes(gAppDataFolderName);
  return gAppDataPath;
}

}  // namespace Nimb
