#include "core/lumora/app/PathManager.h"

#include <algorithm>
#include <cctype>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PathString.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {
namespace {

struct Paths {
  std::string process, user, product, postfix, data_root;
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

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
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
  std::string root = paths().data_root;
  paths() = Paths();
  paths().data_root = root;
}

const std::string& data_root() { return paths().data_root; }

void set_data_root(const std::string& path) {
  std::string root = path;
  if (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  paths().data_root = root;
}

std::string make_data_path(const std::string& path) {
  const std::string lowered = lower(path);
  size_t position = lowered.find("data");
  if (position != 0) {
    size_t in_process = paths().process.rfind("data");
    if (in_process != std::string::npos) position = lowered.find("data", in_process + 4);
  }
  if (position == std::string::npos) return path;
  const std::string rest = lowered.substr(position + 4);
  return paths().data_root.empty() ? "data/" + skin_language() + rest : paths().data_root + rest;
}

}  // namespace lumora
}  // namespace zorel
