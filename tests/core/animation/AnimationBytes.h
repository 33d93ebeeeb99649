#pragma once
// Hand-written record bytes of the animation's streams.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace animtest {

inline uint32_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

struct Bytes {
  std::string data;
  Bytes& w(uint32_t v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& f(float v) { return w(bits(v)); }
  Bytes& b(uint8_t v) {
    data += static_cast<char>(v);
    return *this;
  }
  Bytes& half(uint16_t v) { return b(static_cast<uint8_t>(v)).b(static_cast<uint8_t>(v >> 8)); }
  Bytes& str(const std::string& s) {
    w(static_cast<uint32_t>(s.size()));
    data += s;
    return *this;
  }
  Bytes& raw(const std::string& s) {
    data += s;
    return *this;
  }
  // An object or block header of a new record: marker, identity, high word.
  Bytes& record(uint32_t id) { return w(0xFFFFFF01u).w(id).w(0); }
  // A factory name met for the first time in the stream.
  Bytes& new_name(const std::string& name) { return w(0).str(name); }
  // The count block of a counted handle met for the first time: a shared "long" block
  // stored as 0 (the reader counts its handles again).
  Bytes& count_block(uint32_t id, bool name_is_new = true) {
    record(id);
    if (name_is_new)
      new_name("long");
    else
      w(2);  // the second factory name of the stream
    return w(4).w(0);
  }
  // A null object reference.
  Bytes& null_ref() { return record(0); }
  // The controller record as written today: version 0xFF02, enabled, detached, no target,
  // wrap mode, range, offset, scale.
  Bytes& controller(bool enabled, bool detached, int32_t wrap, float begin, float end, float offset, float scale) {
    return half(0xFF02).b(enabled).b(detached).w(0).w(static_cast<uint32_t>(wrap)).f(begin).f(end).f(offset).f(scale);
  }
};

// A buffer that cannot seek, as a pipe: the stream cannot see how much is left.
struct PipeBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

// The bytes an object writes, without a stream header.
template <typename T>
std::string written(const T& object) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  object.write(out);
  return buffer.str();
}

// Reads the object from the bytes; true when the stream stayed good and nothing was left.
template <typename T>
bool read_all(T& object, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  object.read(in);
  return in.good() && in.bytes_left() == 0;
}

}  // namespace animtest
