#pragma once
// Fuzz inputs reach the readers as files, the way the game hands them over.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

// Writes the input to a file in a private temporary folder and returns its path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* name) {
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz_in_XXXXXX").string();
    return std::string(mkdtemp(&tmpl[0]));
  }();
  std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzing
