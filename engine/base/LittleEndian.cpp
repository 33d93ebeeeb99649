/*
 * Checked reads from bytes in memory. The fixed-width readers pass through Number, which assembles
 * the value; every read asks Has before it moves mPos, so a refused one consumes nothing and sets
 * mFailed.
 */
#include "engine/base/LittleEndian.h"

#include <cstring>

namespace Nimb {

bool ByteReader::Number(size_t size, uint64_t& v) {
  v = 0;
  if (!Has(size)) {
    mFailed = true;
    return false;
  }
  // Byte i supplies bits 8*i and up, so the bytes 34 12 give 0x1234.
  for (size_t i = 0; i < size; ++i) v |= static_cast<uint64_t>(mData[mPos + i]) << (8 * i);
  mPos += size;
  return true;
}

bool ByteReader::U8(uint8_t& v) {
  uint64_t n = 0;
  const bool ok = Number(1, n);
  v = static_cast<uint8_t>(n);
  return ok;
}

bool ByteReader::U16(uint16_t& v) {
  uint64_t n = 0;
  const bool ok = Number(2, n);
  v = static_cast<uint16_t>(n);
  return ok;
}

bool ByteReader::U32(uint32_t& v) {
  uint64_t n = 0;
  const bool ok = Number(4, n);
  v = static_cast<uint32_t>(n);
  return ok;
}

bool ByteReader::U64(uint64_t& v) { return Number(8, v); }

bool ByteReader::Bytes(void* out, size_t size) {
  if (!Has(size)) {
    mFailed = true;
    return false;
  }
  // An empty source may have a null mData, which memcpy must not be given even for no bytes.
  if (size > 0) std::memcpy(out, mData + mPos, size);
  mPos += size;
  return true;
}

bool ByteReader::Skip(size_t size) {
  if (!Has(size)) {
    mFailed = true;
    return false;
  }
  mPos += size;
  return true;
}

}  // namespace Nimb
