// Arbitrary bytes as a positions-path stream, then a follower along whatever was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/FileStream.h"
#include "core/lumora/paths/PositionsPath.h"
#include "core/lumora/paths/PositionsPathFollower.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const std::string file = fuzzing::WriteInput(data, size, "drop.path");
  io::IFStream in(file.c_str());
  in.open_stream();
  lumora::PositionsPath path;
  const bool ok = path.read(in);
  // Never more points than the bytes could hold; nothing kept from a failed read.
  if (!ok && !path.empty()) __builtin_trap();
  if (static_cast<size_t>(path.size()) * 8 > size) __builtin_trap();
  if (path.empty()) return 0;

  lumora::PositionsPathFollower follower(&path);
  follower.set_speed(500.0f);
  follower.set_loop((size & 1) != 0);
  follower.start((size & 2) != 0);
  for (int i = 0; i < 50 && !follower.is_finished(); ++i) follower.update(0.032f);
  (void)follower.progress();
  path.rotate(0.5f, math::Point2I(0, 0));
  path.scale(2.0f, 0.5f, math::Point2I(1, 1));
  path.mirror_horizontally();
  (void)path.is_inside(math::Point2I(0, 0), math::Point2I(100, 100));
  return 0;
}
