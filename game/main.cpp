// Entry point of the game. The game's own screens are not built yet: for now the program
// checks that the engine starts on this machine and says what it can do.
#include <clocale>
#include <cstdio>

#include "engine/app/Random15.h"
#include "platform/Folders.h"
#include "platform/Time.h"

int main() {
  std::setlocale(LC_NUMERIC, "C");
  std::printf("Green Vale %s\n", GV_PRODUCT_VERSION);
  std::printf("program folder: %s\n", platform::ExecutableFolder().c_str());
  std::printf("user data folder: %s\n", platform::DataHome().c_str());
  std::printf("The engine's services are built; the window and the game are not yet.\n");
  return 0;
}
