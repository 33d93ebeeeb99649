#pragma once
// Stream bytes written out by hand, piece by piece, as the save format lays them out.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace streamtest {

struct Bytes {
  std::string data;
  Bytes& word(uint32_t v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& text(const std::string& s) {
    data += s;
    return *this;
  }
  Bytes& str(const std::string& s) { return word(static_cast<uint32_t>(s.size())).text(s); }
  Bytes& byte(uint8_t b) {
    data += static_cast<char>(b);
    return *this;
  }
  // "zorel::io::Stream" and the flags word.
  Bytes& header(uint32_t flags = 2) { return text("zorel::io::Stream").word(flags); }
  // An object or block header as this system writes it.
  Bytes& record(uint32_t id) { return word(0xFFFFFF01u).word(id).word(0); }
  Bytes& new_name(const std::string& name) { return word(0).str(name); }
};

// One little-endian word, and a float's bits as one, for expected bytes built by joining strings.
inline std::string le32(int32_t v) { return Bytes().word(static_cast<uint32_t>(v)).data; }
inline std::string le_float(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return Bytes().word(bits).data;
}

}  // namespace streamtest
