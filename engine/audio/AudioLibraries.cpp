/*
 * Keeps one process-wide override for the library folder, behind a mutex so that threads can read
 * and set it.
 */
#include "engine/audio/AudioLibraries.h"

#include <mutex>

#include "platform/Folders.h"

namespace Nimb {

namespace {
std::mutex gFolderMutex;
std::string gFolder;
}  // namespace

std::string AudioLibraryFolder() {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  // Setting an empty string brings back the executable's folder.
  return gFolder.empty() ? platform::ExecutableFolder() : gFolder;
}

void SetAudioLibraryFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  gFolder = folder;
}

}  // namespace Nimb
