#pragma once
// The CRC-32 of zlib (the one of PNG and ZIP) over a run of bytes: the check the settings
// store and the staged groups of file writes keep beside what they wrote.
#include <cstddef>
#include <cstdint>

namespace platform {

uint32_t Crc32(const void* data, size_t size);

}  // namespace platform
