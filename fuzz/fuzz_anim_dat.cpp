// Arbitrary bytes as a sprite animation data file ("_anim.dat").
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/lumora/skins/AnimationData.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  std::string path = fuzzing::WriteInput(data, size, "x_anim.dat");
  lumora::AnimationOptimizedData table;
  bool ok = table.load(path);
  // A failed load leaves nothing behind; a good one holds no more frames than the file.
  if (!ok && (table.frame_count() != 0 || table.frame_size().width() != 0)) __builtin_trap();
  if (ok && static_cast<size_t>(table.frame_count()) * 25 > size) __builtin_trap();
  for (int i = 0; i <= table.frame_count(); ++i) table.frame(static_cast<unsigned>(i));
  return 0;
}
