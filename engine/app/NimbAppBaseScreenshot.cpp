// Screenshots: the screen saved as the next numbered PNG below the application-data folder.
#include <dirent.h>

#include <cstdio>

#include "engine/app/NimbAppBase.h"
#include "platform/Folders.h"

namespace Nimb {

std::string NimbAppBase::NextScreenshotPath(const std::string& theFolder) {
  int largest = 0;
  if (DIR* dir = opendir(theFolder.empty() ? "." : theFolder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
      // A runtime scan, so "image12abc.png" counts as 12.
      int number = 0;
      if (std::sscanf(name.c_str(), "image%d.png", &number) == 1 && number > largest) largest = number;
    }
    closedir(dir);
  }
  return theFolder + "image" + std::to_string(largest + 1) + ".png";
}

void NimbAppBase::TakeScreenshot() {
  std::string folder = mAppDataFolder + "_screenshots";
  platform::MakeFolders(folder);
  std::string path = NextScreenshotPath(folder + "/");
  // The pictures are written by the image library, which comes with the resources.
  std::fprintf(stderr, "[app] screenshot %s: no image writer in this build\n", path.c_str());
}

}  // namespace Nimb
