// Arbitrary bytes as a game property file: loaded into a manager, read through a holder
// and saved again, then the saved file loaded once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyHolder.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"
#include "platform/MessageBox.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  std::string path = fuzzing::WriteInput(data, size, "properties.xml");
  lumora::LumoraPropertyManager manager;
  manager.load_file(path);
  if (!manager.records().empty()) {
    properties::PropertyHolder holder(&manager, manager.records().begin()->first);
    holder.get_int("count", 1);
    holder.child_properties("style", "style");
  }
  if (!manager.load_failed()) {
    std::string out = path + ".out";
    if (manager.save(out)) {
      lumora::LumoraPropertyManager again;
      again.load_file(out);
      again.set_read_only();
    }
  }
  manager.set_read_only();
  return 0;
}
