/*
 * Reading consumes the placeholder number so that the stream stands at whatever follows, and
 * leaves game_ as it was.
 */
#include "game/state/GameHolder.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

void GameHolder::write(io::OStream& out) const { io::write_int32(out, int32_t{0}); }

void GameHolder::read(io::IStream& in) {
  int32_t ignored = 0;
  io::read_int32(in, ignored);
}

}  // namespace green_vale
}  // namespace zorel
