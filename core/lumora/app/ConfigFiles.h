#pragma once
// The application's configuration files and its start-up step over them: the application
// file beside the program, the user file in the product folder, and the seed user file
// beside the program that a first run copies into the product folder.
#include <string>

namespace zorel {
namespace lumora {

struct ConfigFilePaths {
  std::string application;  // <program folder>config/<name>.cfg.xml
  std::string seed_user;    // <program folder>config/<name>_user.cfg.xml
  std::string user;         // <product folder>config/<name>_user.cfg.xml
};

// The paths for a configuration name ("config" in this program), from the path manager's
// folders; "_zorel.cfg.xml" for the two files beside the program when its folder is unknown.
ConfigFilePaths config_file_paths(const std::string& name = "config");

// Loads, completes and writes both stores: the application file is written back only when
// a key was missing; the user file (read from the seed when absent) is always written.
void load_config_files(const ConfigFilePaths& paths);
// Writes the user store to the user file, as the application does when it is destroyed.
bool save_user_config(const ConfigFilePaths& paths);

}  // namespace lumora
}  // namespace zorel
