// Any bytes as "last_logged_user.dat" in a profiles folder of its own, read the way the user
// selection reads it: the name, or "" with a damaged file set aside (never lost); then a name
// written back and read again whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/AppDataPath.h"
#include "fuzz/FuzzQuiet.h"
#include "game/app/DataPaths.h"
#include "game/session/UserList.h"
#include "game/state/SaveFiles.h"

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;

namespace {

const fs::path& profiles() {
  static const fs::path folder = [] {
    std::string tmpl = (fs::temp_directory_path() / "fuzz_last_user_XXXXXX").string();
    setenv("XDG_DATA_HOME", mkdtemp(&tmpl[0]), 1);
    Nimb::SetAppDataApplicationPresent(true);
    Nimb::SetAppDataFolder("\\Zorel57\\GreenValeGrand\\");
    gv::reset_data_paths();
    gv::set_profiles_publisher("greenvale");
    return fs::path(gv::profiles_folder());
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const fs::path& folder = profiles();
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
  const fs::path file = folder / "last_logged_user.dat";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  gv::UserList users;
  const std::string name = users.get_last_user();
  // A file that gave no name and held something is kept beside, byte for byte.
  if (name.empty() && size > 0 && !fs::exists(file) && fs::file_size(folder / "last_logged_user.dat.bad", error) != size)
    __builtin_trap();
  users.set_last_user(name + "x");
  if (users.get_last_user() != name + "x") __builtin_trap();
  gv::take_save_notices();
  return 0;
}
