/*
 * Keeps the process-wide folders in one state object and builds file paths from them. The folders
 * are computed on first need, from the program's file name, the user's data folder and the
 * postfix. The postfix must therefore be set before anything else triggers init_paths, or the
 * product folder stays empty. make_data_path uses the same state to redirect resource paths to a
 * language folder or to the data root.
 */
#include "core/lumora/app/Paths.h"

#include <algorithm>
#include <cctype>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/lumora/app/SkinLanguage.h"

namespace zorel {
namespace lumora {

namespace {

struct PathState {
  std::string process;
  std::string user;
  std::string product;
  std::string postfix;
  std::string data_root;
};

PathState& state() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static PathState paths;
  return paths;
}

LogCategory& path_log() {
  static LogCategory log("LumoraWrapper.PathManager", log_flag_info);
  return log;
}

std::string lower(std::string text) {
  // The unsigned type matters: std::tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

void set_path_postfix(const std::string& postfix) {
  state().postfix = postfix;
  init_paths();
}

void init_paths() {
  PathState& s = state();
  // A non-empty program folder marks the work as done; if it came out empty, the next call
  // computes everything again.
  if (!s.process.empty()) return;

  PathString module;
  module_file_name(module);
  std::string program(module.c_str());
  size_t cut = program.find_last_of("/\\");
  // The separator is kept, so names can be appended directly: "/opt/game/run" gives "/opt/game/".
  s.process = cut == std::string::npos ? std::string() : program.substr(0, cut + 1);

  PathString app_data;
  s.user = std::string(app_data_folder(app_data).c_str()) + "/";

  if (!s.postfix.empty()) {
    s.product = s.user + s.postfix;
    if (!is_separator(s.product.back())) s.product += "/";
    create_file_folders(s.product);
  }

  log_write(path_log(), "Postfix: ") << s.postfix << std::endl;
  log_write(path_log(), "Process path: ") << s.process << std::endl;
  log_write(path_log(), "System's user path: ") << s.user << std::endl;
  log_write(path_log(), "System's product path: ") << s.product << std::endl;
}

const std::string& process_path() { return state().process; }
const std::string& user_path() { return state().user; }
const std::string& product_path() { return state().product; }
const std::string& path_postfix() { return state().postfix; }

std::string user_file_path(const std::string& name) {
  init_paths();
  return (state().product.empty() ? state().process : state().product) + name;
}

std::string product_file_path(const std::string& name) {
  init_paths();
  // Falls back to the user's folder, where user_file_path falls back to the program's.
  return (state().product.empty() ? state().user : state().product) + name;
}

const std::string& data_root() { return state().data_root; }

void set_data_root(const std::string& root) {
  std::string r = root;
  // The rest that make_data_path appends normally brings its own separator, so "mods/" is kept as
  // "mods".
  if (!r.empty() && is_separator(r.back())) r.pop_back();
  state().data_root = r;
}

std::string make_data_path(const std::string& path) { return make_data_path(path, skin_stand_in::language()); }

std::string make_data_path(const std::string& path, const std::string& language) {
  static const std::string data = "data";
  const std::string lowered = lower(path);
  size_t position = lowered.find(data);
  if (position != 0 && position != std::string::npos) {
    // A "data" inside the program's own folder name is passed over.
    size_t in_program = state().process.rfind(data);
    // With the program in "/opt/database/game/", the path "/opt/database/game/data/a.png" first
    // matches at 5; searching again from 9 finds the real folder at 19.
    if (in_program != std::string::npos) position = lowered.find(data, in_program + data.size());
  }
  if (position == std::string::npos) return path;
  const std::string rest = lowered.substr(position + data.size());
  // For language "en", "Data/Img/A.png" becomes "data/en/img/a.png"; with the data root "mods" it
  // becomes "mods/img/a.png", without the language.
  if (state().data_root.empty()) return "data/" + language + rest;
  return state().data_root + rest;
}

void reset_paths() { state() = PathState(); }

}  // namespace lumora
}  // namespace zorel
