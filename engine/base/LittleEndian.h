#pragma once
// Little-endian values in bytes, the order of every file the engine reads and writes (pak
// directories, images, sounds, demos): a writer that appends to a byte string, and a reader
// over bytes in memory that checks every read against what is left, so that a file cut
// short is an error and never a read past its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

// A little-endian number at a place the caller knows holds its bytes (a fixed-size record
// or a value read whole); the reader below checks the bytes left instead.
inline uint16_t LoadU16(const void* at) {
  const auto* b = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t LoadU32(const void* at) {
  const auto* b = static_cast<const uint8_t*>(at);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
inline void StoreU16(void* at, uint16_t v) {
  auto* b = static_cast<uint8_t*>(at);
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(void* at, uint32_t v) {
  auto* b = static_cast<uint8_t*>(at);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends to a std::string or a std::vector<uint8_t> owned by the caller.
template <class Bytes>
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : mOut(out) {}

  ByteWriter& U8(uint32_t v) {
    mOut.push_back(static_cast<typename Bytes::value_type>(v & 0xFF));
    return *this;
  }
  ByteWriter& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  ByteWriter& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  ByteWriter& U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
  ByteWriter& Append(const void* data, size_t size) {
    const auto* bytes = static_cast<const typename Bytes::value_type*>(data);
    mOut.insert(mOut.end(), bytes, bytes + size);
    return *this;
  }
  // A four-character chunk tag such as "RIFF".
  ByteWriter& Tag(const char (&tag)[5]) { return Append(tag, 4); }

 private:
  Bytes& mOut;
};

// Reads from bytes that must outlive the reader. A read that needs more bytes than are left
// returns false, leaves its value 0 and the position where it was, and marks the reader
// failed; later reads still check on their own.
class ByteReader {
 public:
  ByteReader(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(size) {}
  explicit ByteReader(const std::string& bytes) : ByteReader(bytes.data(), bytes.size()) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool U64(uint64_t& v);
  // Copies size bytes out, or nothing when fewer are left.
  bool Bytes(void* out, size_t size);
  bool Skip(size_t size);

  bool Has(size_t size) const { return mSize - mPos >= size; }
  size_t Position() const { return mPos; }
  size_t Left() const { return mSize - mPos; }
  // The bytes at the position (for handing the rest on).
  const uint8_t* Here() const { return mData + mPos; }
  bool Failed() const { return mFailed; }

 private:
  // The next size bytes as a little-endian number, or 0 and false when they are not there.
  bool Number(size_t size, uint64_t& v);

  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
  bool mFailed = false;
};

}  // namespace Nimb
