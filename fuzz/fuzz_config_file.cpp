// Arbitrary bytes as a configuration file: loaded into a store, every key read as each type,
// then saved and the saved file loaded once more.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/lumora/config/Config.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"
#include "platform/MessageBox.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  std::string path = fuzzing::WriteInput(data, size, "config.cfg.xml");
  lumora::Config store;
  store.load(path);
  for (const auto& element : store.elements()) {
    for (const auto& attribute : element.second) {
      std::string key = element.first + "/@" + attribute.first;
      store.get(key.c_str(), false);
      try {
        store.get(key.c_str(), 0);
      } catch (const std::domain_error&) {
      }
      try {
        store.get(key.c_str(), 0.0f);
      } catch (const std::domain_error&) {
      }
    }
  }
  store.set("options/@music_volume", 50);
  std::string out = path + ".out";
  if (store.save(out)) {
    lumora::Config again;
    again.load(out);
  }
  return 0;
}
