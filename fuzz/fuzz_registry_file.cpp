// The settings store's file layer with the input as the file on disk: a damaged file is set
// aside under a numbered name and the store runs on, a good one is read; a write afterwards
// either succeeds or leaves the file alone. The folder is emptied between runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzFile.h"
#include "platform/RegistryStore.h"
#include "platform/WinMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "registry");
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  {
    platform::RegistryStore store(path);
    uint32_t type = 0;
    std::string value;
    store.QueryValue("K", "A", type, value);
    store.SetValue("K", "A", platform::REG_DWORD, std::string(4, '\1'));
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) std::filesystem::remove(entry.path(), error);
  return 0;
}
