/*
 * Maps a data path to its language-local variant, using a program folder and a data root kept as
 * process-wide state. Both are set from outside and read at each make_data_path call, so a change
 * affects only later calls.
 */
#include "core/lumora/skins/DataPath.h"

#include <algorithm>
#include <cctype>

#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {
namespace {

struct DataPaths {
  std::string program_folder, data_root;
};

DataPaths& data_paths() {
  static DataPaths value;
  return value;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const std::string& data_root() { return data_paths().data_root; }

void set_data_root(const std::string& path) {
  std::string root = path;
  if (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  data_paths().data_root = root;
}

void set_data_path_program_folder(const std::string& folder) { data_paths().program_folder = folder; }

std::string make_data_path(const std::string& path) {
  const std::string lowered = lower(path);
  size_t position = lowered.find("data");
  if (position != 0) {
    // Folder "c:/mydata/game" has its last "data" at 5, so the search starts at 9;
    // "c:/mydata/game/data/a.png" then matches at 15 and leaves "/a.png". The remainder brings its
    // own separator, which is why set_data_root drops a trailing one.
    size_t in_process = data_paths().program_folder.rfind("data");
    if (in_process != std::string::npos) position = lowered.find("data", in_process + 4);
  }
  if (position == std::string::npos) return path;
  const std::string rest = lowered.substr(position + 4);
  return data_paths().data_root.empty() ? "data/" + skin_language() + rest : data_paths().data_root + rest;
}

}  // namespace lumora
}  // namespace zorel
