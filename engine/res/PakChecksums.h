#pragma once
// The checksums our packer stores with an archive: a member of its own, "members.crc", with a
// line per other member: its CRC-32 (8 hex digits), its size and its name as stored. The
// reader serves no member whose bytes differ, so a damaged archive never passes damaged data
// on as good, and a file on the disk of the same name is read in its place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Crc32.h"

namespace Nimb {

constexpr char kPakChecksumMember[] = "members.crc";

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320).
using platform::Crc32;

struct PakChecksum {
  std::string name;  // as stored in the archive
  uint32_t size = 0;
  uint32_t crc = 0;
};

std::string FormatPakChecksums(const std::vector<PakChecksum>& sums);
// The lines that read whole; a damaged line is left out.
std::vector<PakChecksum> ParsePakChecksums(const std::string& text);

}  // namespace Nimb
