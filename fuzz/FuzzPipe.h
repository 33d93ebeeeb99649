#pragma once
// A buffer that cannot seek, as a pipe: a reader cannot check counts against the bytes left
// and reads strings in pieces.
#include <ios>
#include <sstream>

namespace fuzzing {

struct PipeBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

}  // namespace fuzzing
