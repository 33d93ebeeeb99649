#pragma once
// Writing pak archives: the packer tool and the tests build archives with these.
#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

struct PakWriterEntry {
  std::string mName;  // path inside the archive; "/" is stored as "\"
  std::string mData;
  uint64_t mFileTime = 0;  // FILETIME
};

// The archive's bytes, scrambled as stored. False when a name is empty or longer than
// 255 bytes, or the data would not fit the archive's 32-bit positions.
bool BuildPakImage(const std::vector<PakWriterEntry>& entries, std::string* image);

// Puts the member "members.crc", holding the checksum of every other member, first, so that a
// reader tells a damaged member from a good one.
void AddPakChecksums(std::vector<PakWriterEntry>* entries);

// Writes the archive to a temporary file beside path and renames it into place, so a
// failed write never leaves a partial archive under the real name.
bool WritePakFile(const std::string& path, const std::vector<PakWriterEntry>& entries);

}  // namespace Nimb
