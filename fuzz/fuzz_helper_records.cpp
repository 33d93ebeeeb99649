// Arbitrary bytes read as the helper's record and as the power-ups' records (the owl, then a
// statue): nothing may crash or hang, and whatever loads must stand up to use (frames,
// clicks, drawing order) and write again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzConfiguration.h"
#include "fuzz/FuzzQuiet.h"
#include "game/farm/PowerUps.h"
#include "game/farm/Helper.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

template <typename Write>
std::string written(Write write) {
  std::stringbuf buffer;
  io::OStream out(&buffer);
  write(out);
  return buffer.str();
}

void use(Helper& helper, Owl& owl, Neptun& neptun) {
  for (int i = 0; i < 3; ++i) {
    helper.update(0.032f);
    owl.update_state(0.5f);
    neptun.update_state(0.5f);
  }
  helper.draw_order();
  helper.feed();
  helper.update(0.032f);
  owl.active_time_fraction();
  owl.try_action(math::Point2I(1, 1));
  neptun.try_action(math::Point2I(1, 1));
  neptun.contains_point(math::Point2I(1, 1));
  written([&](io::OStream& out) { write_helper(out, helper); });
  written([&](io::OStream& out) { owl.write(out); });
  written([&](io::OStream& out) { neptun.write(out); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  fuzzing::EmptyConfigurationOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  Helper helper;
  Owl owl(nullptr);
  Neptun neptun(nullptr);
  fuzzing::ReadRecord(data, size, mode & 1, false, [&](io::IStream& in) {
    read_helper(in, helper);
    owl.read(in);
    neptun.read(in);
  });
  use(helper, owl, neptun);
  return 0;
}
