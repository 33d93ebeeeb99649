#pragma once
// The per-user folder in which the game keeps its saves, profiles and settings: the
// user's data folder (XDG data home, made when missing) followed by the sub-folder the
// game names once at start-up, such as "\Company\Product\". Backslashes in that name
// become "/" so the path is a native one.
#include <string>

namespace Nimb {

// The sub-folder below the user's data folder, appended unchanged apart from the
// separators (so it should begin and end with one). The game names it with
// SetAppDataFolder("\\Company\\Product\\"); both names set the same thing. (The shell's
// folder of demos and screenshots is a full path set apart, SetCommonAppDataFolder.)
void SetAppDataFolderName(const std::string& name);
void SetAppDataFolder(const std::string& name);

// The full path, cached once both parts are known. Empty (and nothing cached, so a later
// call tries again) while no application object exists, the sub-folder is not named or
// the user's data folder cannot be found or made.
std::string GetAppDataPath();

// The application object reports its construction (true) and destruction (false); the
// path is asked of the system only while one exists.
void SetAppDataApplicationPresent(bool present);

// Forgets the cached path, the sub-folder and the application's presence, as at the
// program's start (tests).
void ResetAppDataPath();

}  // namespace Nimb
