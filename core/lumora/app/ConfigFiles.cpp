/*
 * Works out the configuration paths and runs the start-up round of loading, completing and saving
 * over the two process-wide stores. The paths from config_file_paths feed both load_config_files
 * and the later save_user_config.
 */
#include "core/lumora/app/ConfigFiles.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/config/Config.h"

namespace zorel {
namespace lumora {

ConfigFilePaths config_file_paths(const std::string& name) {
  init_paths();
  ConfigFilePaths paths;
  if (process_path().empty()) {
    paths.application = paths.seed_user = "_zorel.cfg.xml";
  } else {
    paths.application = process_path() + "config/" + name + ".cfg.xml";
    paths.seed_user = process_path() + "config/" + name + "_user.cfg.xml";
  }
  paths.user = user_file_path("config/" + name + "_user.cfg.xml");
  return paths;
}

void load_config_files(const ConfigFilePaths& paths) {
  Config& app = Config::app();
  if (!app.load(paths.application))
    log_write(default_info_log(), "Cannot load application configuration file") << std::endl;
  if (app.sync_values()) {
    create_file_folders(paths.application);
    app.save(paths.application);
  }

  Config& user = Config::user();
  if (user.load(paths.user)) {
    // Only the user's own file is cut down this way; what comes from the seed is kept whole.
    user.keep_only_with("options");
  } else if (!user.load(paths.seed_user)) {
    log_write(default_info_log(), "Cannot load user configuration file") << std::endl;
  }
  user.sync_values();
  // Reached even when neither file could be loaded, so the completed values are still written out.
  create_file_folders(paths.user);
  user.save(paths.user);
}

bool save_user_config(const ConfigFilePaths& paths) { return Config::user().save(paths.user); }

}  // namespace lumora
}  // namespace zorel
