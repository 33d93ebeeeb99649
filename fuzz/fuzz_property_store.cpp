// Arbitrary bytes as a property manager's own stream file: nothing may crash, and a file
// that cannot be read whole is set aside rather than lost.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/PropertyManager.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  std::string path = fuzzing::WriteInput(data, size, "store.dat");
  properties::PropertyManager manager;
  manager.load_file(path);
  manager.set_read_only();
  for (const auto& entry : manager.records()) {
    properties::PropertyHolder holder(&manager, entry.first);
    holder.get_float("value", 0.5f);
    break;
  }
  return 0;
}
