#pragma once
// Questions about the system the engine runs on, the shared application-data folder and
// the seed of the engine's random generator.
#include <cstdint>
#include <string>

namespace Nimb {

// True on the old 9x family of the original platform: never here.
bool CheckOSVersion();
// True from the system generation that has per-machine application-data folders on:
// always here, so the application-data folder is always honoured.
bool IsWindowsVistaOrLater();

// The shell's data folder of demos, screenshots and decoded sounds, set by
// SetCommonAppDataFolder (empty until set). Set during start-up only.
std::string GetAppDataFolder();
// Stores that folder as a full path, with '\\' appended when it is not empty and ends in no
// separator (the file layer accepts either separator). The game's own folder is another one:
// its sub-folder is named with SetAppDataFolder (AppDataPath.h).
void SetCommonAppDataFolder(const std::string& path);

// The path of a file the program writes for the user (a recording, a report): name inside
// folder, the user's data folder. Empty, after saying on the error stream that what could
// not be written, when that folder is unknown (no user folder, as with HOME unset): the
// program never writes into its own folder or the working folder instead.
std::string UserFilePath(const std::string& folder, const std::string& name, const char* what);

// Reseeds the engine's process-wide Mersenne-Twister generator; 0 gives its default seed.
void SeedRandom(uint32_t seed);

}  // namespace Nimb
