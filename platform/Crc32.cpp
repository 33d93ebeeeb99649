/*
 * Hands the whole run to zlib's size_t-length CRC call, starting from zero.
 */
#include "platform/Crc32.h"

#include <zlib.h>

namespace platform {

uint32_t Crc32(const void* data, size_t size) {
  return static_cast<uint32_t>(crc32_z(0L, static_cast<const Bytef*>(data), size));
}

}  // namespace platform
