// Arbitrary bytes as a saved game: the game file's reader, with small records standing for
// the farms, towns, helper and quest information and the real inventory reader inside them,
// must fail cleanly or give a complete game that saves again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzQuiet.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/support/PlainGameServices.h"

namespace gv = zorel::green_vale;
namespace io = zorel::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  static const bool registered = (gv::register_saved_classes(), true);
  (void)registered;
  plainservices::PlainGameServices services;
  gv::GameServices::install(&services);
  {
    auto game = std::make_unique<gv::GameRoot>();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (gv::read_object_bytes(bytes, [&](io::IStream& in) { gv::GameRoot::load(in, *game); }) == gv::ReadOutcome::read) {
      // A game read whole saves again.
      gv::object_file_bytes([&](io::OStream& out) { gv::GameRoot::save(out, *game); });
    }
  }
  gv::take_save_notices();
  gv::GameServices::install(nullptr);
  return 0;
}
