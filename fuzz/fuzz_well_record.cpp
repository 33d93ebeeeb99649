// Arbitrary bytes read as the well's record in a farm's save. Nothing may crash, hang or leak,
// and whatever loads must stand up to use: the ready water, a few seconds of filling, a new
// day and writing the record again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzQuiet.h"
#include "game/farm/FarmWell.h"

using namespace zorel;
using namespace zorel::green_vale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  FarmWell well(nullptr);
  fuzzing::ReadRecord(data, size, mode & 1, true, [&](io::IStream& in) { well.load(in); });
  well.available_water();
  well.update(0.032f);
  well.update(static_cast<float>(mode) * 0.5f);
  well.available_water();
  well.fill_up();
  well.available_water();
  std::stringbuf out_buffer;
  io::OStream out(&out_buffer);
  well.save(out);
  return 0;
}
