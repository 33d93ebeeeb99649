#include "core/lumora/app/PathManager.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PathString.h"
#include "core/lumora/skins/DataPath.h"

namespace zorel {
namespace lumora {
namespace {

struct Paths {
  std::string process, user, product, postfix;
};

Paths& paths() {
  static Paths value;
  return value;
}

LogCategory& path_log() {
  static LogCategory log("LumoraWrapper.PathManager", log_flag_info);
  return log;
}

LogCategory& path_error_log() {
  static LogCategory log("LumoraWrapper.PathManager", log_flag_error);
  return log;
}

}  // namespace

void set_path_postfix(const std::string& postfix) {
  paths().postfix = postfix;
  init_paths();
}

void init_paths() {
  Paths& p = paths();
  if (!p.process.empty()) return;
  PathString module;
  if (module_file_name(module) > 0) {
    std::string file(module.c_str());
    size_t slash = file.find_last_of("\\/");
    p.process = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  }
  set_data_path_program_folder(p.process);
  PathString data;
  if (app_data_folder(data).empty()) {
    // No HOME and no home in the password database: the root folder is nobody's, and the
    // program's folder is not the user's either. Nothing of the user's is written.
    p.user.clear();
    log_write(path_error_log(), "no user folder is known (HOME is unset and the password database has no home); "
                          "options and saves are not written") << std::endl;
  } else {
    p.user = std::string(data.c_str()) + "/";
  }
  if (!p.postfix.empty() && !p.user.empty()) {
    p.product = p.user + p.postfix;
    if (p.product.back() != '/') p.product += '/';
    create_file_folders(p.product);
  }
  log_write(path_log(), "Postfix: ") << p.postfix << std::endl;
  log_write(path_log(), "Process path: ") << p.process << std::endl;
  log_write(path_log(), "System's user path: ") << p.user << std::endl;
  log_write(path_log(), "System's product path: ") << p.product << std::endl;
}

const std::string& process_path() { return paths().process; }
const std::string& user_path() { return paths().user; }
const std::string& product_path() { return paths().product; }

std::string user_file_path(const std::string& name) {
  init_paths();
  // A product folder asked for but not known: no path, rather than a shared folder.
  if (!paths().postfix.empty() && paths().product.empty()) return std::string();
  return (paths().product.empty() ? paths().process : paths().product) + name;
}

void reset_paths() {
  paths() = Paths();
  set_data_path_program_folder(std::string());
}

}  // namespace lumora
}  // namespace zorel
